#pragma once
// The scroll view of the home and of each shelf's cover row: a drag that runs along an axis
// this view does not scroll is handed to the scroll views (and other drag handlers) around
// it, so a vertical swipe on a horizontal row scrolls the home. The choice is made once, at
// the start of each drag.
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollView.h"
#include "home/MainDynamicSlider.h"

class ScrollRectEx : public engine::ScrollView {
  public:
    // A carousel inside this view; kept for the template, not used by the scrolling.
    engine::Ref<MainDynamicSlider> SliderC;
    bool routeToParent = false;

    void onPointer(engine::PointerEventKind kind, const engine::PointerEventData& e) override;

    template <class V> void fields(V& v) {
        engine::ScrollView::fields(v);
        v("SliderC", SliderC);
    }

  private:
    // Every drag handler on every ancestor, nearest first, gets the event.
    void toParents(engine::PointerEventKind kind, const engine::PointerEventData& e);
};

ENGINE_REGISTER_COMPONENT(ScrollRectEx, engine::ScrollView, "ScrollRectEx");
