/*
 * Fills a row of posters in two ways. A genre row puts up a fixed number of plugs and swaps them
 * all for posters when the one list request answers; the reading row puts up one plug per story
 * and removes one per answer. Both build posters through InitStory, which keeps them by story id
 * so that AddStory can replace one and HideStory can remove it.
 */
#include "chat/CategoryView.h"

#include "chat/ModuleC.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "foundation/Localiz.h"

#include <algorithm>

StoryPoster* CategoryView::NewPoster() {
    if (!posterTemplate || !container) return nullptr;
    engine::Object& o = engine::instantiate(*posterTemplate, container.get());
    // The template is inactive, and so is its copy until this call.
    o.setActive(true);
    return o.getComponent<StoryPoster>();
}

void CategoryView::AddPlug() {
    StoryPoster* plug = NewPoster();
    if (!plug) return;
    plug->InitPlug();
    // Plugs enter at the front, so their order on screen is the reverse of _plugs: after three
    // calls the children run third, second, first.
    plug->object().setAsFirstSibling();
    _plugs.emplace_back(plug);
}

void CategoryView::Init(const StoryModel::Genre& genre, OpenStory openStoryPage, OpenAll openAllStories) {
    _genre = genre;
    _openAllStories = std::move(openAllStories);
    if (StoryContainer* stories = StoryContainer::Main) {
        engine::Ref<engine::Image> bg = titleBG;
        stories->LoadGenreImage(genre.image_name, [bg](StoryContainer::SpritePtr sprite) {
            if (bg && sprite) bg->setSprite(sprite);
        });
    }
    for (int i = 0; i < PlugsCount; ++i)
        AddPlug();
    if (title) title->setText(Localiz::G(genre.name));
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    engine::Ref<CategoryView> self(this);
    api->GetStoryList(Limit, 0, genre.id, [self, openStoryPage](const SocketConnector::TableList& rows) {
        if (!self) return;
        // One answer covers the whole genre, so all plugs go at once, even when it brings no rows.
        for (auto& plug : self->_plugs)
            if (plug) engine::destroy(plug->object());
        self->_plugs.clear();
        for (const auto& row : rows)
            self->InitStory(row, nullptr, false, openStoryPage);
    });
}

void CategoryView::Init(OpenStory openStoryPage) {
    ModuleC* module = ModuleC::Instance.get();
    // With no reading stories the row hides itself; AddStory shows it again.
    if (!module || !module->Data || module->Data->readingStories.empty()) {
        object().setActive(false);
        return;
    }
    SocketConnector* api = SocketConnector::Instance;
    engine::Ref<CategoryView> self(this);
    for (const ChatStories::ReadingStory& rs : module->Data->readingStories) {
        if (!rs.showInReading) continue;
        // The plug goes up before the request, so even an immediate answer finds one to remove.
        AddPlug();
        if (!api) continue;
        api->GetTableData(rs.storyId, [self, openStoryPage](const StoryModel::TableData& row) {
            if (!self) return;
            self->InitStory(row, nullptr, false, openStoryPage);
            if (!self->_plugs.empty()) {
                // Answers are not matched to particular plugs; any answer takes the oldest one.
                // With three requests and two answers, one plug is left.
                if (self->_plugs.front()) engine::destroy(self->_plugs.front()->object());
                self->_plugs.erase(self->_plugs.begin());
            }
        });
    }
}

void CategoryView::InitStory(const StoryModel::TableData& row, StoryPoster::SpritePtr picture, bool onStart,
                             OpenStory openStoryPage) {
    StoryPoster* poster = NewPoster();
    if (!poster) return;
    poster->Init(row, std::move(openStoryPage), std::move(picture));
    if (onStart) {
        poster->object().setAsFirstSibling();
    } else {
        // Just before the row's trailing last child.
        const size_t count = container->childCount();
        poster->object().setSiblingIndex(count >= 2 ? count - 2 : 0);
    }
    // A story has one poster at a time: a second row with the same id destroys the earlier poster
    // before its map entry is overwritten.
    if (auto old = _storiesPosters.find(row.id); old != _storiesPosters.end() && old->second)
        engine::destroy(old->second->object());
    _storiesPosters[row.id] = poster;
}

void CategoryView::AddStory(const StoryModel::TableData& row, StoryPoster::SpritePtr poster, bool onStart,
                            OpenStory openStoryPage) {
    object().setActive(true);
    InitStory(row, std::move(poster), onStart, std::move(openStoryPage));
}

void CategoryView::HideStory(int storyId) {
    auto it = _storiesPosters.find(storyId);
    if (it == _storiesPosters.end()) return;
    if (it->second) engine::destroy(it->second->object());
    _storiesPosters.erase(it);
    // Removing the last poster hides the row. An unknown id has returned above and leaves the row
    // as it is.
    if (_storiesPosters.empty()) object().setActive(false);
}

void CategoryView::OpenAllStories() {
    if (_openAllStories) _openAllStories(_genre);
}
