/*
 * Fills the author's page in two stages: one request brings the ids of the stories, then one
 * request for each id brings the row behind its tile. Tiles are remembered in _posters by story
 * id, so that opening a story can connect its tile to the change events of the new StoryInfo. The
 * page stays on until that screen reports that it has loaded.
 */
#include "chat/MyStoriesPage.h"

#include "chat/GenreSelection.h"
#include "chat/LoadingView.h"
#include "chat/SocketConnector.h"
#include "chat/StoryInfo.h"
#include "chat/StoryPoster.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "foundation/PrefabFactory.h"

#include <memory>

void MyStoriesPage::Init(Callback callback) {
    if (authorPage) authorPage->Init();
    LoadAllPosters(std::move(callback));
}

void MyStoriesPage::LoadAllPosters(Callback callback) {
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    engine::Ref<MyStoriesPage> self(this);
    api->GetMyStories([self, callback](const std::vector<int>& ids) {
        if (!self) return;
        // With no stories there is no row reply to count, so completion is reported here; the
        // counter below would never get to do it.
        if (ids.empty()) {
            if (callback) callback();
            return;
        }
        SocketConnector* api = SocketConnector::Instance;
        if (!api) return;
        // Tiles go in the order the rows arrive.
        auto placed = std::make_shared<size_t>(0);
        const size_t total = ids.size();
        for (int id : ids)
            api->GetTableData(id, [self, callback, placed, total](const StoryModel::TableData& row) {
                if (!self) return;
                self->AddStoryPoster(row, static_cast<int>(*placed));
                // All the row callbacks share one counter, so whichever reply comes last reports
                // completion. With three ids the tiles take places 0, 1 and 2, and the third reply
                // brings the counter to 3 and runs the callback.
                if (++*placed == total && callback) callback();
            });
    });
}

void MyStoriesPage::AddStoryPoster(const StoryModel::TableData& tableData, int siblingIndex) {
    if (!posterTemplate || !container) return;
    engine::Object& tile = engine::instantiate(*posterTemplate, container.get());
    tile.setLocalScale({1, 1, 1});
    tile.setSiblingIndex(static_cast<size_t>(siblingIndex));
    tile.setActive(true);
    StoryPoster* poster = tile.getComponent<StoryPoster>();
    if (!poster) return;
    engine::Ref<MyStoriesPage> self(this);
    poster->Init(tableData, [self](int storyId) {
        if (self) self->OpenStoryPage(storyId);
    });
    _posters[tableData.id] = poster;
}

void MyStoriesPage::OpenStoryPage(int storyId) {
    if (LoadingView* loading = LoadingView::Instance()) loading->Show();
    engine::Object& page = PrefabFactory::CreatePrefab(storyInfoPref, object().parent());
    StoryInfo* info = page.getComponent<StoryInfo>();
    if (!info) return;
    if (auto tile = _posters.find(storyId); tile != _posters.end()) {
        engine::Ref<StoryPoster> poster = tile->second;
        // The handler holds the tile by Ref, because this page may be closed while the story's
        // screen is still reporting edits.
        info->OnInfoChanged.add(*info, [poster](const StoryModel::Data& data) {
            if (poster) poster->UpdateInfo(data);
        });
        info->OnPosterChanged.add(*info, [poster](StoryInfo::SpritePtr sprite) {
            if (poster) poster->UpdatePoster(std::move(sprite));
        });
    }
    // Kept off until its data is in, so the loading view is seen instead of a half-filled page;
    // the callback of Init switches it on.
    page.setActive(false);
    engine::Ref<engine::Object> pageRef(&page);
    engine::Ref<MyStoriesPage> self(this);
    info->Init(storyId, [pageRef, self] {
        if (pageRef) pageRef->setActive(true);
        if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
        // Switched off and not destroyed, so the tiles still exist to take the name and poster
        // changes.
        if (self) self->object().setActive(false);
    });
}

void MyStoriesPage::NewStory() {
    engine::Object& screen = PrefabFactory::CreatePrefab(genreSelection, creatingContaioner.get());
    screen.setActive(true);
    if (GenreSelection* selection = screen.getComponent<GenreSelection>()) selection->Init(object());
}

void MyStoriesPage::Close() {
    engine::destroy(object());
}
