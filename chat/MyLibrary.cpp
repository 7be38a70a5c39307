/*
 * Builds the library's rows of posters and opens pages from them. Init gives the rows a tap action
 * that leads through OpenStoryPage to OpenChatStoryPage, which asks StoryContainer::Main for the
 * story header and creates the page only when it arrives. A genre's full list requests its rows
 * from SocketConnector, fills itself in the reply and sends its taps to the same function. Taps
 * and replies can come after a screen is gone, so the callbacks hold engine::Ref handles and test
 * them before use.
 */
#include "chat/MyLibrary.h"

#include "chat/ChatFailure.h"

#include "chat/LoadingView.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"
#include "chat/StoryPage.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/LayoutScheduler.h"
#include "foundation/Localiz.h"
#include "foundation/PrefabFactory.h"

void OpenChatStoryPage(engine::Object* parent, const std::string& storyPageTemplate, int storyId) {
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    if (LoadingView* loading = LoadingView::Instance()) loading->Show();
    engine::Ref<engine::Object> parentRef(parent);
    // Remembered apart from the handle: an empty parentRef in the reply could mean that no parent
    // was given or that the parent has been destroyed, and only the second case cancels the
    // opening.
    const bool hadParent = parent != nullptr;
    stories->LoadData(
        storyId,
        [parentRef, hadParent, storyPageTemplate](const StoryModel::Data& header) {
            // Hidden before the parent test, so the loading view also goes away when the page is
            // not opened.
            if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
            if (hadParent && !parentRef) return; // the opener is gone
            engine::Object& page = PrefabFactory::CreatePrefab(storyPageTemplate, parentRef.get());
            page.setActive(true);
            if (StoryPage* storyPage = page.getComponent<StoryPage>()) storyPage->Init(header);
        },
        [] { ChatStories::ShowFailure(); });
}

StoryPoster::OpenAction MyLibrary::opener() {
    engine::Ref<MyLibrary> self(this);
    return [self](int storyId) {
        if (self) self->OpenStoryPage(storyId);
    };
}

void MyLibrary::Init(const std::vector<StoryModel::Genre>& genres) {
    if (readableBlock) readableBlock->Init(opener());
    engine::Ref<MyLibrary> self(this);
    for (const StoryModel::Genre& genre : genres) {
        if (!genreRowTemplate || !blockContainer) break;
        engine::Object& row = engine::instantiate(*genreRowTemplate, blockContainer.get());
        row.setActive(true);
        CategoryView* view = row.getComponent<CategoryView>();
        if (!view) continue;
        view->Init(genre, opener(), [self](const StoryModel::Genre& g) {
            if (self) self->OpenAllStories(g);
        });
        rows_.emplace_back(view);
    }
    // One rebuild after the loop covers all the new rows, instead of one for each genre.
    if (blockContainer) engine::rebuildLayoutNow(*blockContainer);
}

void MyLibrary::OpenStoryPage(int storyId) {
    // The page becomes a sibling of the library, not a child, so Close, which destroys the
    // library's own object, does not take an open page with it.
    OpenChatStoryPage(object().parent(), storyPage, storyId);
}

void MyLibrary::OpenAllStories(const StoryModel::Genre& genre) {
    engine::Object& list = PrefabFactory::CreatePrefab(allStoriesList, object().parent());
    list.setActive(true);
    if (AllStoriesList* all = list.getComponent<AllStoriesList>()) all->Init(genre);
}

void MyLibrary::AddReadableStory(const StoryModel::TableData& row, bool onStart) {
    AddReadableStory(row, nullptr, onStart);
}

void MyLibrary::AddReadableStory(const StoryModel::TableData& row, StoryPoster::SpritePtr poster,
                                 bool onStart) {
    if (readableBlock) readableBlock->AddStory(row, std::move(poster), onStart, opener());
}

void MyLibrary::HideReadableStory(int storyId) {
    if (readableBlock) readableBlock->HideStory(storyId);
}

void MyLibrary::OpenSearch() {
    if (search) search->setActive(true);
}

void MyLibrary::Close() {
    engine::destroy(object());
}

void AllStoriesList::Init(const StoryModel::Genre& genre) {
    genreId = genre.id;
    if (genreText) genreText->setText(Localiz::G(genre.name));
    loading = true;
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    engine::Ref<AllStoriesList> self(this);
    api->GetStoryList(loadPerTime, loadedCount, genre.id, [self](const SocketConnector::TableList& rows) {
        if (!self) return;
        for (const auto& row : rows) {
            if (!self->posterTemplate || !self->container) break;
            engine::Object& o = engine::instantiate(*self->posterTemplate, self->container.get());
            o.setActive(true);
            if (StoryPoster* poster = o.getComponent<StoryPoster>())
                poster->Init(row, [self](int id) {
                    if (self) self->OpenStoryPage(id);
                });
            // Counts the tiles made, not the rows received: 12 rows take it from 0 to 12, while a
            // missing template or container leaves it unchanged.
            ++self->loadedCount;
        }
        if (static_cast<int>(rows.size()) == self->loadPerTime) self->loading = false;
    });
}

void AllStoriesList::OpenStoryPage(int storyId) {
    engine::Object* parent = object().parent();
    if (!parent) return; // the full list creates nothing without a parent
    OpenChatStoryPage(parent, storyPage, storyId);
}

void AllStoriesList::Close() {
    engine::destroy(object());
}
