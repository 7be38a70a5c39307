#pragma once
// The card collection page (unit kind CollectionCardPage): a two-column grid of card
// tiles, one per recorded card and at least six (closed placeholders fill up), each tile
// sliding in once the one before has finished, alternately from the right and the left.
#include "engine/ui/ScrollView.h"
#include "foundation/BaseUnit.h"

#include <string>
#include <vector>

class CollectionCardPage : public BaseUnit {
  public:
    static constexpr int MinTiles = 6;

    std::vector<std::string> keyList;
    bool wasShown = true;
    engine::Ref<engine::ScrollView> scrollView;

    static CollectionCardPage* CreateCollectionCardPage(engine::Object* parent);
    Page* SetValues(const std::any& data) override;
    void Refresh();
    void TileShown(Page*) { wasShown = true; }

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("scrollView", scrollView);
    }

  private:
    engine::Routine PlaceTiles();
};

ENGINE_REGISTER_COMPONENT(CollectionCardPage, Page, "CollectionCardPage");
