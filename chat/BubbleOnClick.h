#pragma once
// The click target on a line's bubble: in the chapter editor a tap that is not a drag turns
// the bubble's selection border on and selects the line; the reader's bubbles stay inert.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "foundation/PressFeedback.h"

class BubbleOnClick : public engine::Component {
  public:
    engine::Ref<engine::Object> selectedBorder;
    engine::Ref<OnClickNotDrug> onClickNotDrug;
    engine::Ref<engine::Object> rect;
    engine::Ref<engine::Image> image;
    int index = 0;
    bool isActive = false;

    void Init(int index, bool active);
    void OnClick();
    void Unselect();

    void awake() override;

    template <class V> void fields(V& v) { v("selectedBorder", selectedBorder); }
    template <class M> static void methods(M& m) { m("OnClick", &BubbleOnClick::OnClick); }
};

ENGINE_REGISTER_COMPONENT(BubbleOnClick, engine::Component, "BubbleOnClick");
