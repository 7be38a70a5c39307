#pragma once
// The entry point of the chat-stories mode: it holds the player's chat state (the save's
// CM_Data), the story container and the templates of the mode's big screens, connects the
// request API, and opens the library, the author's own stories page and the chapter editor.
// The mode's screens reach it through ModuleC::Instance.
#include "chat/ChapterSettingsGO.h"
#include "chat/ChatSaveData.h"
#include "chat/LanguageSO.h"
#include "chat/StoryContainer.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>
#include <vector>

class MyLibrary;

class ModuleC : public engine::Component {
  public:
    using Callback = std::function<void()>;

    static inline engine::Ref<ModuleC> Instance;

    // Template names of the big screens.
    std::string library = "ChatLibrary";
    std::string storiesPage = "ChatMyStoriesPage";
    std::string constuctor = "ChatConstuctor";
    std::string becomeAuthorPref = "ChatBecomeAuthor";
    LanguageSO Language;
    ChapterSettingsGO ChapterSettings;

    engine::Ref<MyLibrary> Library;
    engine::Ref<engine::Object> MyStoriesPage;
    engine::Ref<engine::Object> Constuctor;
    engine::Ref<::StoryContainer> StoryContainer;
    // The save's CM_Data; none before Init.
    ChatStories::Data* Data = nullptr;
    // The running mode's reading record of that story; none without the mode, its data or
    // a record.
    static ChatStories::ReadingStory* ReadingRecord(int storyId) {
        ModuleC* module = Instance.get();
        return module && module->Data ? module->Data->GetRsById(storyId) : nullptr;
    }

    // The screens of the authoring Parts plug in here. becomeAuthor makes and opens the
    // become-author flow under `parent` and calls `done` only once the player is an author;
    // initMyStoriesPage fills a new own-stories page and calls `loaded` once its posters
    // are in; initConstuctor shows and initialises the editor.
    std::function<void(engine::Object& parent, Callback done)> becomeAuthor;
    std::function<void(engine::Object& page, Callback loaded)> initMyStoriesPage;
    std::function<void(engine::Object& editor, int storyId, int chapterNumber, Callback callback)>
        initConstuctor;
    template <class V> void hooks(V& v) const {
        v("becomeAuthor", "chat", becomeAuthor);
        v("initMyStoriesPage", "chat", initMyStoriesPage);
        v("initConstuctor", "chat", initConstuctor);
    }

    // Takes the state (kept by reference: it is saved with the player record) and resets
    // the request API, which asks for the forbidden words and the init data once connected.
    void Init(ChatStories::Data& data);
    void GetBadWords();
    void GetInitData();
    void OpenLibrary(Callback callback = {});
    void OpenMyStoriesPage(Callback callback = {});
    void OpenConstuctor(int storyId, int chapterNumber);
    void OpenConstuctor(int storyId, int chapterNumber, Callback callback);

    // The player's id on the chat backend (the social user record's), -1 without one.
    static int UserId();

    void awake() override;
    void onDestroy() override;

    template <class V> void fields(V& v) {
        v("library", library);
        v("storiesPage", storiesPage);
        v("constuctor", constuctor);
        v("becomeAuthorPref", becomeAuthorPref);
    }

  private:
    void OpenBecomeAuthor(std::function<void()> then);
    bool connected_ = false;
};

ENGINE_REGISTER_COMPONENT(ModuleC, engine::Component, "ModuleC");
