/*
 * Multiplies a graphic's own colour by the tint of its source, if it has one, and marks its layout
 * dirty when it is switched on or off.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/LayoutScheduler.h"

namespace engine {

Color Graphic::drawColor() const {
    Color c = color_;
    if (auto* t = componentCast<TintSource>(tintSource_.get())) {
        Color k = t->currentTint();
        c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
    return c;
}

void Graphic::onEnable() {
    markLayout();
}
void Graphic::onDisable() {
    markLayout();
}
void Graphic::markLayout() {
    markLayoutDirty(object());
}

} // namespace engine
