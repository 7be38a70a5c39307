/*
 * Fills a strip with one chip per genre and passes a tapped chip's genre id to the search results.
 * Enabling the component triggers the request, and the chips are made when the reply arrives.
 */
#include "chat/GenreLoader.h"

#include "chat/SocketConnector.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

void GenreLoader::Setup() {
    if (loaded) return;
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    // Set before the reply, so that enabling the strip again meanwhile does not make a second set
    // of chips. Without a connector it stays false and the next enable tries again.
    loaded = true;
    engine::Ref<GenreLoader> self(this);
    api->GetGenres([self](const std::vector<StoryModel::Genre>& genres) {
        if (!self || !self->genreView || !self->container) return;
        for (const auto& genre : genres) {
            engine::Object& chip = engine::instantiate(*self->genreView, self->container.get());
            // The copy is made from an inactive template and has to be switched on.
            chip.setActive(true);
            GenreView* view = chip.getComponent<GenreView>();
            if (!view) continue;
            view->Init(genre, [self](int genreId) {
                if (self) self->OnSelect(genreId);
            });
            self->genreList.emplace_back(view);
        }
    });
}

void GenreLoader::OnSelect(int genreId) {
    if (!searchStoryList) return;
    searchStoryList->object().setActive(true);
    searchStoryList->Init(genreId);
}
