/*
 * Ties the chat mode together: it publishes the story container, fetches start-up data on
 * connecting and opens the mode's screens as prefabs under its own object. Init has to supply Data
 * first, because the library and own-stories page do nothing without it. Both send a user who is
 * not yet an author through the become-author flow and then open again. Those two screens are
 * rebuilt on each opening, while the chapter editor is kept and reused.
 */
#include "chat/ModuleC.h"

#include "accounts/Social_Module.h"
#include "chat/ChatFailure.h"
#include "chat/LoadingView.h"
#include "chat/MyLibrary.h"
#include "chat/SocketConnector.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"

void ModuleC::awake() {
    if (!Instance) Instance = this;
    // The leading :: names the class, which the member of the same name hides.
    if (!StoryContainer) StoryContainer = getComponent<::StoryContainer>();
    // Only the module that holds Instance publishes its container, so a second one can't replace
    // it.
    if (StoryContainer && Instance.get() == this) StoryContainer::Main = StoryContainer.get();
}

void ModuleC::onDestroy() {
    // Clears Main only if it is this module's container, leaving another module's in place.
    if (StoryContainer && StoryContainer::Main == StoryContainer.get()) StoryContainer::Main = nullptr;
}

int ModuleC::UserId() {
    Social_Module* social = Social_Module::Instance;
    // -1 means no account data is loaded; Loader::UserImage maps it to the default portrait.
    return social && social->Data ? social->Data->userData.id : -1;
}

void ModuleC::Init(ChatStories::Data& data) {
    OwnDebug::Log("ChatModule_Data Init " + engine::json::write(data), 0);
    // Only the address is kept, so the caller's data must outlive its use here, and GetInitData
    // later writes into that same object.
    Data = &data;
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    api->Init();
    if (connected_) return; // the two handlers are subscribed once
    connected_ = true;
    engine::Ref<ModuleC> self(this);
    api->onConnect.add(*this, [self] {
        if (self) self->GetBadWords();
    });
    api->onConnect.add(*this, [self] {
        if (self) self->GetInitData();
    });
    api->onWaitedRequestFailed.add(*this, [](const std::string& op) {
        // Background requests fail silently; the others show the failure to the user.
        if (!ChatStories::IsBackgroundOp(op)) ChatStories::ShowFailure();
    });
}

void ModuleC::GetBadWords() {
    if (!SocketConnector::Instance) return;
    engine::Ref<ModuleC> self(this);
    SocketConnector::Instance->GetBadWords([self](const std::vector<StoryModel::BadWord>& words) {
        if (self && self->StoryContainer) self->StoryContainer->BadWords = words;
    });
}

void ModuleC::GetInitData() {
    if (!SocketConnector::Instance) return;
    engine::Ref<ModuleC> self(this);
    SocketConnector::Instance->GetInitData([self](const ChatStories::InitData& init) {
        if (self && self->Data) self->Data->initData = init;
    });
}

void ModuleC::OpenBecomeAuthor(std::function<void()> then) {
    // Without the flow `then` is never run, so the screen that asked for it stays closed.
    if (!becomeAuthor) {
        OwnDebug::LogWarning("The become-author flow is not available");
        return;
    }
    becomeAuthor(object(), std::move(then));
}

void ModuleC::OpenLibrary(Callback callback) {
    if (!Data) return;
    if (!Data->isAuthor) {
        engine::Ref<ModuleC> self(this);
        OpenBecomeAuthor([self, callback] {
            if (!self) return;
            // The user's screen opens through a second call, which checks isAuthor afresh; the
            // callback follows as soon as that call returns, without waiting for the genres.
            self->OpenLibrary();
            if (callback) callback();
        });
        return;
    }
    // The old screen goes before the genres are requested, so a failed load leaves no library
    // open.
    if (Library) engine::destroy(Library->object());
    Library = nullptr;
    if (!StoryContainer) return;
    if (LoadingView* loading = LoadingView::Instance()) loading->Show();
    engine::Ref<ModuleC> self(this);
    // The screen is created only once the genres are there, since MyLibrary::Init needs them.
    StoryContainer->LoadGenres(
        [self](const std::vector<StoryModel::Genre>& genres) {
            if (!self) return;
            engine::Object& screen = PrefabFactory::CreatePrefab(self->library, &self->object());
            screen.setActive(true);
            self->Library = screen.getComponent<MyLibrary>();
            if (self->Library) self->Library->Init(genres);
            if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
        },
        [] { ChatStories::ShowFailure(); });
}

void ModuleC::OpenMyStoriesPage(Callback callback) {
    if (!Data) return;
    if (!Data->isAuthor) {
        engine::Ref<ModuleC> self(this);
        OpenBecomeAuthor([self, callback] {
            if (!self) return;
            self->OpenMyStoriesPage();
            if (callback) callback();
        });
        return;
    }
    // Done before the hook is checked, so the old page closes even when no new one can be made.
    if (MyStoriesPage) engine::destroy(*MyStoriesPage);
    MyStoriesPage = nullptr;
    if (!initMyStoriesPage) {
        OwnDebug::LogWarning("The own-stories page is not available");
        return;
    }
    if (LoadingView* loading = LoadingView::Instance()) loading->Show();
    engine::Object& page = PrefabFactory::CreatePrefab(storiesPage, &object());
    // Stays hidden until the initialiser reports that it is ready.
    page.setActive(false);
    MyStoriesPage = &page;
    // A reference, not a bare pointer: opening the page again may destroy this one before its
    // initialiser reports back. The loading view is hidden either way.
    engine::Ref<engine::Object> pageRef(&page);
    initMyStoriesPage(page, [pageRef] {
        if (pageRef) pageRef->setActive(true);
        if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
    });
}

void ModuleC::OpenConstuctor(int storyId, int chapterNumber) {
    // Passes a function that does nothing, because calling an empty std::function throws.
    OpenConstuctor(storyId, chapterNumber, [] {});
}

void ModuleC::OpenConstuctor(int storyId, int chapterNumber, Callback callback) {
    if (!initConstuctor) {
        OwnDebug::LogWarning("The chapter editor is not available");
        return;
    }
    // Created on first use only; the initialiser below runs on every opening and points the kept
    // editor at the new story and chapter.
    if (!Constuctor) Constuctor = &PrefabFactory::CreatePrefab(constuctor, &object());
    Constuctor->setActive(true);
    initConstuctor(*Constuctor, storyId, chapterNumber, std::move(callback));
}
