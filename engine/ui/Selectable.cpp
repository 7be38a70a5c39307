/*
 * Tracks press and hover from pointer events and supplies a tint to a target graphic. The graphic
 * is given this object as its tint source while the component is enabled and loses it on disable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/OpacityGroup.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable_ && groupsAllowInteraction(object());
}

void Selectable::setTargetGraphic(Graphic* g) {
    // The old graphic is released before the reference is replaced, or it would keep this object
    // as its source. When not live, linking the new one is left to onEnable.
    if (Graphic* old = targetGraphic_.get()) old->setTintSource(nullptr);
    targetGraphic_ = g;
    if (g && isLive()) g->setTintSource(this);
}

void Selectable::onEnable() {
    if (!targetGraphic_) targetGraphic_ = object().getComponent<Graphic>();
    if (Graphic* g = targetGraphic_.get()) g->setTintSource(this);
}

void Selectable::onDisable() {
    pressed_ = hovered_ = false;
    if (Graphic* g = targetGraphic_.get()) g->setTintSource(nullptr);
}

Color Selectable::currentTint() const {
    if (transition_ == SelectableTransition::None) return {1, 1, 1, 1};
    // Disabled wins over pressed, so a control switched off while held shows the disabled colour
    // at once.
    if (!isInteractable()) return disabledColor_;
    return pressed_ ? pressedColor_ : normalColor_;
}

bool Selectable::handlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up ||
           kind == PointerEventKind::Enter || kind == PointerEventKind::Exit;
}

void Selectable::onPointer(PointerEventKind kind, const PointerEventData&) {
    switch (kind) {
    case PointerEventKind::Down:
        pressed_ = isInteractable();
        break;
    case PointerEventKind::Up:
        pressed_ = false;
        break;
    case PointerEventKind::Enter:
        hovered_ = true;
        break;
    case PointerEventKind::Exit:
        // Leaving does not end the press; the pressed tint lasts until Up.
        hovered_ = false;
        break;
    default:
        break;
    }
}

} // namespace engine
