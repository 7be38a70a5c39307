/*
 * Turns typing in the search input into a list of story posters. A change of the text restarts a
 * delay, and when it runs out the list clears itself and asks the server for matching rows. A
 * genre filter skips the delay and the text but ends in the same row handler, which makes the
 * posters the list owns. The delayed and requested callbacks hold engine refs and test them first,
 * since either can come back after its component is gone.
 */
#include "chat/ChatSearch.h"

#include "chat/ModuleC.h"
#include "chat/MyLibrary.h"
#include "chat/SocketConnector.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

void SearchController::awake() {
    if (!inputField) return;
    engine::Ref<SearchController> self(this);
    inputField->onValueChanged().add(*this, [self](const std::string& text) {
        if (self) self->OnSearch(text);
    });
}

void SearchController::OnSearch(const std::string& text) {
    // Stopping the earlier wait gives one search per pause: "a" and then "ab" typed within half a
    // second leave just the wait for "ab".
    pending_.stop();
    engine::Ref<SearchController> self(this);
    // The item's copy would not carry the running routine: keep its handle.
    pending_ = CoroutineTemplate::WaitAndDoCoroutine(*this, SearchDelay, [self, text] {
                   if (!self || !self->searchStoryList) return;
                   self->searchStoryList->object().setActive(true);
                   self->searchStoryList->Init(text);
               }).Coroutine();
}

void SearchController::Close() {
    if (inputField) inputField->setText("");
    object().setActive(false);
}

void SearchStoryList::Clear() {
    if (nothingFoundText) nothingFoundText->setActive(false);
    for (auto& p : posters_)
        if (p) engine::destroy(p->object());
    posters_.clear();
}

void SearchStoryList::Init(const std::string& text) {
    Clear();
    // An empty text leaves the list cleared and the label hidden, without a request.
    if (text.empty()) return;
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    engine::Ref<SearchStoryList> self(this);
    api->GetStoryList(_loadingLimit, 0, text, [self](const SocketConnector::TableList& rows) {
        if (self) self->OnStoryLoaded(rows);
    });
}

void SearchStoryList::Init(int genreId) {
    Clear();
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    engine::Ref<SearchStoryList> self(this);
    api->GetStoryList(_loadingLimit, 0, genreId, [self](const SocketConnector::TableList& rows) {
        if (self) self->OnStoryLoaded(rows);
    });
}

void SearchStoryList::OnStoryLoaded(const std::vector<StoryModel::TableData>& rows) {
    for (const auto& row : rows) {
        if (!storyPoster || !container) break;
        engine::Object& o = engine::instantiate(*storyPoster, container.get());
        o.setActive(true);
        StoryPoster* poster = o.getComponent<StoryPoster>();
        if (!poster) continue;
        // The tap handler captures nothing and looks the module up when tapped, so it doesn't
        // depend on this list still being there.
        poster->Init(row, [](int id) {
            ModuleC* module = ModuleC::Instance.get();
            if (module && module->Library) module->Library->OpenStoryPage(id);
        });
        posters_.emplace_back(poster);
    }
    // Decided by the reply's rows, not by the posters made, so a missing template doesn't show it.
    if (nothingFoundText) nothingFoundText->setActive(rows.empty());
}
