/*
 * Turns edits made through the setters into layout marks and copies the stored values into a
 * report when layout asks; setting an equal value marks nothing.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutScheduler.h"

namespace engine {

void LayoutElement::set(float& field, float v) {
    if (field == v) return;
    field = v;
    changed();
}

void LayoutElement::setIgnoreLayout(bool on) {
    if (ignoreLayout_ == on) return;
    ignoreLayout_ = on;
    changed();
}

void LayoutElement::setLayoutPriority(int p) {
    if (priority_ == p) return;
    priority_ = p;
    changed();
}

void LayoutElement::changed() {
    markLayoutDirty(object());
    // Ignore-layout changes which children the parent's group counts.
    if (object().parent()) markLayoutDirty(*object().parent());
}

// Unset values go out as they are (−1), so a lower-priority reporter on the object can still
// supply that property.
void LayoutElement::reportLayout(LayoutReport& r) {
    r.priority = priority_;
    r.min[0] = minWidth_, r.min[1] = minHeight_;
    r.preferred[0] = preferredWidth_, r.preferred[1] = preferredHeight_;
    r.flexible[0] = flexibleWidth_, r.flexible[1] = flexibleHeight_;
}

} // namespace engine
