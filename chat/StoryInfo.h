#pragma once
// The author's page of one story: poster, language flag and code, name, description, genre
// and a row per chapter (ChapterView) with the add-chapter control kept last, a menu with
// edit and delete, and the moderators' remarks panel. Its two events keep the story's tile
// on the own-stories page in step with an edit.
#include "chat/StoryFeedback.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <memory>
#include <string>

class StoryInfo : public engine::Component {
  public:
    using Callback = std::function<void()>;
    using SpritePtr = std::shared_ptr<const engine::Sprite>;

    engine::Ref<engine::Image> poster;
    engine::Ref<engine::Image> languageFlag;
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::TextElement> descriptionText;
    engine::Ref<engine::TextElement> genreText;
    std::string storyEditing = "ChatStoryInfoEditing";
    engine::Ref<engine::TextElement> languageText;
    std::string storyChatPref = "ChatStoryChat";
    engine::Ref<engine::Object> chapterTemplate;
    engine::Ref<engine::Object> container; // its last child is the add-chapter control
    engine::Ref<StoryFeedback> storyFeedback;
    int storyId = 0;
    std::string status; // the story's own, from its status row
    engine::Event<const StoryModel::Data&> OnInfoChanged;
    engine::Event<SpritePtr> OnPosterChanged;

    void Init(int id, Callback callback);
    void UpdatePoster(SpritePtr sprite);
    void UpdateInfo(const StoryModel::Data& data);
    void OnRead(int id, int selectedChapter, const StoryModel::ChapterData& chapterData, Callback callback);
    void OpenStoryFeedback(int chapterNumber);

    void Back();
    void AddChapter();
    void OpenMenu();
    void OnEdit();
    void OnDelete();

    template <class V> void fields(V& v) {
        v("poster", poster);
        v("languageFlag", languageFlag);
        v("nameText", nameText);
        v("descriptionText", descriptionText);
        v("genreText", genreText);
        v("storyEditing", storyEditing);
        v("languageText", languageText);
        v("storyChatPref", storyChatPref);
        v("chapterTemplate", chapterTemplate);
        v("container", container);
        v("storyFeedback", storyFeedback);
    }
    template <class M> static void methods(M& m) {
        m("Back", &StoryInfo::Back);
        m("AddChapter", &StoryInfo::AddChapter);
        m("OpenMenu", &StoryInfo::OpenMenu);
    }

  private:
    void ShowLanguage(const std::string& language);
    void ShowRows(const std::vector<StoryModel::ChapterTableData>& rows, Callback callback);
};

ENGINE_REGISTER_COMPONENT(StoryInfo, engine::Component, "StoryInfo");
