#pragma once
// A button: a click on it, while it is interactable, runs the click calls stored as data
// and then the listeners added by code, over a snapshot of them.
#include "engine/core/Event.h"
#include "engine/core/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
  public:
    Event<>& onClick() { return clicked_; }
    const PersistentEvent& storedClickCalls() const { return stored_; }
    // What a click does; nothing when the button is not live or not interactable.
    void press();

    bool handlesPointer(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEventData& e) override;

    template <class V> void fields(V& v) {
        Selectable::fields(v);
        v("onClick", stored_);
    }

  private:
    PersistentEvent stored_;
    Event<> clicked_;
};

} // namespace engine
