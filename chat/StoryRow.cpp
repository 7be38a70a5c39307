/*
 * Fills a story row in stages: the header request comes first, and its reply sets the texts and
 * starts the poster and genre requests. Like and viewer counts come from the table row, the other
 * texts from the header and the genre list. Each callback tests its Ref, as the row or picture may
 * be gone.
 */
#include "chat/StoryRow.h"

#include "chat/ModuleC.h"
#include "chat/MyLibrary.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"

void StoryRow::Init(const StoryModel::TableData& row) {
    // Set before the early return, so a click has the right id even without a story container.
    storyId = row.id;
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    engine::Ref<StoryRow> self(this);
    // The table row is captured by value because the reply may come after the caller's row is
    // gone.
    stories->LoadData(row.id, [self, row](const StoryModel::Data& header) {
        if (!self) return;
        StoryRow& r = *self;
        if (StoryContainer* container = StoryContainer::Main; container && r.image) {
            engine::Ref<engine::Image> picture = r.image;
            container->LoadPoster(r.storyId, [picture](StoryContainer::SpritePtr sprite) {
                if (picture && sprite) picture->setSprite(sprite);
            });
        }
        if (r.nameText) r.nameText->setText(header.name);
        if (r.authorText) r.authorText->setText(header.authorName);
        if (r.descriptionText) r.descriptionText->setText(header.description);
        if (r.statusText) r.statusText->setText(header.status);
        if (r.likesText) r.likesText->setText(std::to_string(row.likes.size()));
        if (r.viewersText) r.viewersText->setText(std::to_string(row.viewers.size()));
        SocketConnector* api = SocketConnector::Instance;
        if (!api) return;
        const int genreId = header.genreId;
        api->GetGenres([self, genreId](const std::vector<StoryModel::Genre>& genres) {
            if (!self || !self->genreText) return;
            // The header holds only a genre id; if no genre matches, the text stays unchanged.
            for (const auto& genre : genres)
                if (genre.id == genreId) {
                    self->genreText->setText(genre.name); // as stored
                    return;
                }
        });
    });
}

void StoryRow::OnClick() {
    ModuleC* module = ModuleC::Instance.get();
    if (module && module->Library) module->Library->OpenStoryPage(storyId);
}
