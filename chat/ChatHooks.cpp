/*
 * Wires the chat mode into the game in two phases. InstallChatMode builds the objects, hands the
 * services to the loader and the request component, and fills the shell's callbacks, so that the
 * shell starts editors, tutorials and pages through functions set here. InitChatMode comes later,
 * once there is a save, and reaches the shell through ModuleC::Instance rather than through
 * anything the install returned.
 */
#include "chat/ChatHooks.h"

#include "chat/AddWindow.h"
#include "chat/AuthorPage.h"
#include "chat/AvatarGallery.h"
#include "chat/AvatarView.h"
#include "chat/BecomeAuthor.h"
#include "chat/BigInput.h"
#include "chat/BlockSetup.h"
#include "chat/BubbleOnClick.h"
#include "chat/CategoryView.h"
#include "chat/ChapterList.h"
#include "chat/ChapterView.h"
#include "chat/CharacterList.h"
#include "chat/ChatScrollView.h"
#include "chat/ChatSearch.h"
#include "chat/Comments.h"
#include "chat/ConstuctorController.h"
#include "chat/DialogMenu.h"
#include "chat/DownMenu.h"
#include "chat/EditMenu.h"
#include "chat/EndBlock.h"
#include "chat/GenreLoader.h"
#include "chat/GenreSelection.h"
#include "chat/HeroPresenter.h"
#include "chat/ImageEditor.h"
#include "chat/ImageFromGallery.h"
#include "chat/LetterCounter.h"
#include "chat/Loader.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/MyCanvasGroup.h"
#include "chat/MyLibrary.h"
#include "chat/MyStoriesPage.h"
#include "chat/ReplicaEditor.h"
#include "chat/ReplicaViews.h"
#include "chat/SocketConnector.h"
#include "chat/StoryChat.h"
#include "chat/StoryContainer.h"
#include "chat/StoryEditor.h"
#include "chat/StoryFeedback.h"
#include "chat/StoryInfo.h"
#include "chat/StoryInfoEditing.h"
#include "chat/StoryPage.h"
#include "chat/StoryPoster.h"
#include "chat/StoryRow.h"
#include "chat/Tost.h"
#include "chat/Tutorial.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "foundation/Getter.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"
#include "home/UIManager.h"

std::vector<LanguageSO::Language> StoryLanguages() {
    // The language entry takes a pointer to a mutable sprite while the getter hands out a const
    // one, hence the cast.
    auto flag = [](const char* name) {
        return std::const_pointer_cast<engine::Sprite>(Getter::GetSprite(name));
    };
    return {{"en", flag("flag_en")}, {"ru", flag("flag_ru")}};
}

void RegisterChatComponents() {
    // The types register beside their classes, in their headers, which this unit includes.
}

engine::Object* InstallChatMode(UIManager& manager, const ChatModeServices& services) {
    RegisterChatComponents();
    engine::Object* canvas = manager.CanvasRect.get();
    engine::Object& mode = PrefabFactory::CreatePrefab("ChatMode", canvas);
    mode.setActive(true);
    // The overlays come after the mode object, so they draw over every screen made in it.
    PrefabFactory::CreatePrefab("ChatOverlays", canvas).setActive(true);
    // The services sit on the mode object beside the shell; the shell takes the container.
    Loader& loader = mode.addComponent<Loader>();
    loader.http = services.http;
    if (!services.contentUrl.empty()) loader.startUrl = services.contentUrl;
    SocketConnector& api = mode.addComponent<SocketConnector>();
    api.apiUrl = services.apiUrl;
    api.http = services.http;
    StoryContainer& stories = mode.addComponent<StoryContainer>();
    stories.loader = &loader;
    mode.addComponent<ImageFromGallery>();
    // The shell comes with the prefab. Without one, the mode object and the shelf hook are still
    // set up and only the wiring in this block is skipped.
    if (ModuleC* shell = mode.getComponent<ModuleC>()) {
        shell->StoryContainer = &stories;
        // Main follows the live shell, so a mode object whose shell is not the current instance
        // does not replace the container in use.
        if (ModuleC::Instance.get() == shell) StoryContainer::Main = &stories;
        // The callback may be called after the shell is gone, so it holds a reference it can
        // check, not a raw pointer.
        engine::Ref<ModuleC> self(shell);
        shell->becomeAuthor = [self](engine::Object& parent, ModuleC::Callback done) {
            if (self) OpenBecomeAuthorFlow(self->becomeAuthorPref, parent, std::move(done));
        };
        shell->initConstuctor = [](engine::Object& editor, int storyId, int chapterNumber,
                                   ModuleC::Callback callback) {
            // An editor object without the component is passed over, and the callback is then not
            // run.
            if (auto* constuctor = editor.getComponent<ConstuctorController>())
                constuctor->Init(storyId, chapterNumber, std::move(callback));
        };
        // This hook is a static member, so it serves every controller, not just those opened
        // through this shell.
        ConstuctorController::initTutorial = [](engine::Object& tour, int storyId, int chapterNumber) {
            if (Tutorial* tutorial = tour.getComponent<Tutorial>()) tutorial->Init(storyId, chapterNumber);
        };
        shell->Language.languagesList = StoryLanguages();
        shell->initMyStoriesPage = [](engine::Object& page, ModuleC::Callback loaded) {
            if (MyStoriesPage* stories = page.getComponent<MyStoriesPage>()) stories->Init(std::move(loaded));
        };
    }
    // The block goes first among the home's shelves, each time they are built.
    auto shelves = manager.installGenreModules;
    // The earlier hook is copied out first, since a lambda that read the member would call itself.
    // It runs before the block is made, so that moving the block to the front puts it ahead of
    // those shelves. Each install wraps the one before, so a second install would add a second
    // block.
    manager.installGenreModules = [shelves](engine::Object* parent) {
        if (shelves) shelves(parent);
        if (!parent) return;
        engine::Object& block = PrefabFactory::CreatePrefab("ChatBlock", parent);
        block.setActive(true);
        block.setAsFirstSibling();
    };
    return &mode;
}

void InitChatMode() {
    SaveLoadData* save = SLS::Data();
    ModuleC* shell = ModuleC::Instance.get();
    if (!save || !shell) {
        OwnDebug::LogWarning("The chat mode starts without a save");
        return;
    }
    // The state is dereferenced just below, so an empty one is filled first; existing progress is
    // kept.
    if (!save->CM_Data) save->CM_Data = ChatStories::Data();
    shell->Init(*save->CM_Data);
}
