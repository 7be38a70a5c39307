/*
 * Builds the tile grid from the card states in the save. SetValues calls Refresh, which rebuilds
 * the key list and starts PlaceTiles; that coroutine creates one CardUnit at a time and waits on
 * wasShown, which TileShown sets when a tile has finished appearing.
 */
#include "economy/CollectionCardPage.h"

#include "economy/CardUnit.h"
#include "economy/CardsController.h"
#include "economy/CardsDataCollection.h"
#include "economy/StoreLinks.h"
#include "engine/ui/LayoutGroups.h"
#include "foundation/PrefabFactory.h"

namespace {

// The width of one cell of a grid as wide as the home canvas.
float GridCellX(int columns, int spacing) {
    // Two columns have three gaps, counting both edges: a canvas 1080 wide with spacing 50 gives
    // (1080 - 150) / 2 = 465.
    return (StoreLinks::CanvasWidth() - static_cast<float>(spacing * (columns + 1))) /
           static_cast<float>(columns);
}

} // namespace

CollectionCardPage* CollectionCardPage::CreateCollectionCardPage(engine::Object* parent) {
    return dynamic_cast<CollectionCardPage*>(
        PrefabFactory::CreateBaseUnit(UIUnitsNames::CollectionCardPage, parent));
}

Page* CollectionCardPage::SetValues(const std::any&) {
    Refresh();
    return this;
}

void CollectionCardPage::Refresh() {
    keyList.clear();
    if (const CardsDataCollection* cards = CardsController::cardsCollection())
        for (const auto& [key, open] : cards->cardsState)
            keyList.push_back(key);
    // Two recorded cards get the fillers "0" to "3". These keys have no recorded state, so
    // CardUnit shows them closed.
    for (int i = 0; keyList.size() < static_cast<size_t>(MinTiles); ++i)
        keyList.push_back(std::to_string(i));
    startRoutine(PlaceTiles());
}

engine::Routine CollectionCardPage::PlaceTiles() {
    engine::ScrollView* view =
        scrollView ? scrollView.get() : object().getComponentInChildren<engine::ScrollView>(true);
    engine::Object* content = view ? view->content() : nullptr;
    engine::GridLayoutGroup* grid = content ? content->getComponent<engine::GridLayoutGroup>() : nullptr;
    if (!grid) co_return;
    engine::Ref<engine::Object> gridObject = &grid->object();
    const float width = GridCellX(2, 50);
    grid->setCellSize({width, width * 1.34f});
    grid->setSpacing({50, 50});
    // A copy, because the loop pauses between tiles and a Refresh in that time would change
    // keyList under it.
    const std::vector<std::string> keys = keyList;
    for (size_t index = 0; index < keys.size(); ++index) {
        co_await engine::waitUntil([this] { return wasShown; });
        // The grid may have been destroyed during the wait, so it is checked again before each
        // tile.
        if (!gridObject) co_return;
        CardUnit* tile = CardUnit::CreateCardUnit(gridObject.get());
        if (!tile) continue;
        tile->SetValues(keys[index]);
        tile->PostShowAction.add(*this, [this](Page* p) { TileShown(p); });
        tile->AnimationSpeed = 7;
        tile->EntryDirection = index % 2 == 0 ? DirectionEnum::RIGHT : DirectionEnum::LEFT;
        tile->Show();
        wasShown = false;
    }
}
