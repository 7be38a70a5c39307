/*
 * Both overrides must agree on which kinds the button takes: the click is claimed here and becomes
 * press(), and every other kind goes to Selectable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::press() {
    if (!isLive() || isPendingDestroy() || !isInteractable()) return;
    stored_.invoke();
    clicked_.invoke();
}

bool Button::handlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::handlesPointer(kind);
}

void Button::onPointer(PointerEventKind kind, const PointerEventData& e) {
    if (kind == PointerEventKind::Click) return press();
    Selectable::onPointer(kind, e);
}

} // namespace engine
