#pragma once
// The chapter editor of the chat mode: the author composes one chapter as an ordered list
// of lines, each spoken by a hero of the story or the narration, each a text or a picture;
// picks the speaker in the hero strip, types into the big input, edits, replaces, inserts
// around or deletes a selected line, previews the chapter in the reader, and saves it (a
// released chapter as the list of its changes) through the request API.
#include "chat/AddWindow.h"
#include "chat/BigInput.h"
#include "chat/CharacterList.h"
#include "chat/ChatScrollView.h"
#include "chat/EditMenu.h"
#include "chat/ImageEditor.h"
#include "chat/ReplicaEditor.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ConstuctorController : public engine::Component {
  public:
    using Callback = std::function<void()>;
    using Replica = StoryModel::ChapterData::Replica;
    using Hero = StoryModel::Data::Hero;
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    engine::Ref<engine::TextElement> title;
    engine::Ref<::ScrollView> scrollView;
    engine::Ref<::BigInput> bigInput;
    engine::Ref<::CharacterList> characterList;
    engine::Ref<::AddWindow> addWindow;
    engine::Ref<::EditMenu> editMenu;
    engine::Ref<::ReplicaEditor> replicaEditor;
    engine::Ref<::ImageEditor> imageEditor;
    // Template names; an empty tutorial name: no tutorial.
    std::string tutorialConstructor;
    std::string storyChatPref = "ChatStoryChat";
    bool inited = false;

    // The editor tutorial plugs in here: made from tutorialConstructor under the editor,
    // it is given the story and the chapter; it opens the chapter in the editor when it ends.
    static inline std::function<void(engine::Object& tutorial, int storyId, int chapterNumber)> initTutorial;

    // The mode's editor, or none.
    static ConstuctorController* Current();

    ::ScrollView* ScrollView() const { return scrollView.get(); }
    ::CharacterList* CharacterList() const { return characterList.get(); }
    ::AddWindow* AddWindow() const { return addWindow.get(); }
    ::EditMenu* EditMenu() const { return editMenu.get(); }
    // The edited story's header (the story container's); none before it loaded.
    StoryModel::Data* storyData() const;

    void Init(int storyId, int chapterNumber, Callback callback);

    void OpenInputWindow();
    void AddTextReplica();
    void OnSelect(engine::Object* rect, int index);
    void OpenReplicaEditor();
    void AddAbove();
    void AddBelow();
    void InsertTextReplica(int index);
    void UpdateSelectedReplica(int index);
    void AddReplica();
    void AddImage();
    void AddImageAbove();
    void AddImageBelow();
    void OpenExplorer(int index);
    void OpenImageEditor();
    void UpdateSelectedImageReplica(SpritePtr sprite, const std::string& imageName);
    void RemoveSelectedReplica();
    void CloseEditMenu();
    void OpenAddWindow(bool isMain);
    void OpenAddMainWindow() { OpenAddWindow(true); }
    void OpenAddHeroWindow() { OpenAddWindow(false); }
    void DeleteHero(int heroId);
    // After the hero window changed a hero: his chip and the lines he speaks.
    void HeroUpdated(const Hero& hero);
    void OpenTutorial();
    void OnRead();
    void OnSave();
    // `callback` runs once the chapter went to the request API (or nothing was to be sent);
    // `onError` when the chapter is refused for its length.
    void SaveStory(Callback callback, Callback onError = {});

    void onDestroy() override;

    template <class V> void fields(V& v) {
        v("title", title);
        v("scrollView", scrollView);
        v("bigInput", bigInput);
        v("characterList", characterList);
        v("addWindow", addWindow);
        v("editMenu", editMenu);
        v("replicaEditor", replicaEditor);
        v("imageEditor", imageEditor);
        v("tutorialConstructor", tutorialConstructor);
        v("storyChatPref", storyChatPref);
    }
    template <class M> static void methods(M& m) {
        m("OpenInputWindow", &ConstuctorController::OpenInputWindow);
        m("OpenReplicaEditor", &ConstuctorController::OpenReplicaEditor);
        m("AddAbove", &ConstuctorController::AddAbove);
        m("AddBelow", &ConstuctorController::AddBelow);
        m("AddReplica", &ConstuctorController::AddReplica);
        m("AddImage", &ConstuctorController::AddImage);
        m("AddImageAbove", &ConstuctorController::AddImageAbove);
        m("AddImageBelow", &ConstuctorController::AddImageBelow);
        m("OpenImageEditor", &ConstuctorController::OpenImageEditor);
        m("RemoveSelectedReplica", &ConstuctorController::RemoveSelectedReplica);
        m("CloseEditMenu", &ConstuctorController::CloseEditMenu);
        m("OpenAddMainWindow", &ConstuctorController::OpenAddMainWindow);
        m("OpenAddHeroWindow", &ConstuctorController::OpenAddHeroWindow);
        m("OpenTutorial", &ConstuctorController::OpenTutorial);
        m("OnRead", &ConstuctorController::OnRead);
        m("OnSave", &ConstuctorController::OnSave);
    }

    // The change list of a released chapter: every line id below the edited chapter's
    // nextReplicaId, "changes" when in both, "delete" (the server's line) or "new".
    static std::vector<StoryModel::Changes> BuildChanges(const StoryModel::ChapterData& server,
                                                         const StoryModel::ChapterData& edited);

  private:
    // The line editor, empty, inserting its text at index of the chapter.
    void AskForLineAt(int index);
    struct Save;
    StoryModel::ChapterData& chapter() const;
    int MaxLines() const;
    int MaxChars() const;
    Replica NewTextLine(const std::string& text);
    void HideEditMenu();
    void Build(Callback callback);
    // The one save path. `sent` once the chapter went (or nothing was to be sent); `stored`
    // once the stand-in took it; `failed` when a request of it failed; `refused` on the limit.
    void RunSave(Callback sent, Callback stored, Callback failed, Callback refused);
    void Toast(const std::string& key) const;

    int storyId_ = 0;
    std::shared_ptr<Save> pendingSave_;
    bool leaving_ = false;
};

ENGINE_REGISTER_COMPONENT(ConstuctorController, engine::Component, "ConstuctorController");
