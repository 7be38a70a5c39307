#pragma once
// The base of the controls that take taps (button, toggle, input field): an interactable
// flag that the opacity groups above can override, and an instant colour tint on a target
// graphic (its own graphic when none is set): normal, pressed while held, disabled.
// A non-interactable selectable still takes the hit; it swallows the tap and does nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

enum class SelectableTransition { None = 0, ColorTint = 1 };

class Selectable : public Component, public PointerHandler, public TintSource {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Its own flag and every opacity group on the upward walk.
    bool isInteractable() const;
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void setTargetGraphic(Graphic* g);
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }

    Color currentTint() const override;
    bool handlesPointer(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEventData& e) override;

    template <class V> void fields(V& v) {
        v("interactable", interactable_);
        v("targetGraphic", targetGraphic_);
        v("transition", transition_);
        v("normalColor", normalColor_);
        v("pressedColor", pressedColor_);
        v("disabledColor", disabledColor_);
    }

    void onEnable() override;
    void onDisable() override;

  private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    SelectableTransition transition_ = SelectableTransition::ColorTint;
    Color normalColor_{1, 1, 1, 1};
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace engine
