/*
 * Connects the two fitter components to the layout arithmetic. Changing a setting, or switching a
 * fitter on or off, marks the object's layout dirty; the size itself is written in setLayout,
 * which is called per axis. There the object is wrapped in an ObjectLayoutItem and handed to
 * applyContentSizeFitter or applyAspectRatioFitter.
 */
#include "engine/ui/Fitters.h"

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/LayoutScheduler.h"
#include "engine/ui/ObjectLayoutItem.h"

namespace engine {

void ContentSizeFitter::setHorizontalFit(FitMode m) {
    if (m == horizontal_) return;
    horizontal_ = m;
    markLayoutDirty(object());
}
void ContentSizeFitter::setVerticalFit(FitMode m) {
    if (m == vertical_) return;
    vertical_ = m;
    markLayoutDirty(object());
}
void ContentSizeFitter::onEnable() {
    markLayoutDirty(object());
}
void ContentSizeFitter::onDisable() {
    markLayoutDirty(object());
}

void ContentSizeFitter::setLayout(int axis) {
    FitMode mode = axis == 0 ? horizontal_ : vertical_;
    if (mode == FitMode::Unconstrained) return;
    // Warns once per fitter: after the first conflict warned_ skips the search through the
    // parent's groups. The fitter still sets the size afterwards.
    if (!warned_ && object().parent()) {
        for (LayoutGroup* g : object().parent()->getComponents<LayoutGroup>())
            if (g->isLive() && g->controlsChildSize(axis) && !ignoresLayout(object())) {
                warned_ = true;
                log::warning("content-size fitter on '" + object().path() +
                             "' fights its parent's layout group over the size");
                break;
            }
    }
    ObjectLayoutItem self(object());
    applyContentSizeFitter(mode, axis, self);
}

void AspectRatioFitter::setAspectMode(AspectMode m) {
    if (m == mode_) return;
    mode_ = m;
    markLayoutDirty(object());
}
void AspectRatioFitter::setAspectRatio(float r) {
    if (r == ratio_) return;
    ratio_ = r;
    markLayoutDirty(object());
}
void AspectRatioFitter::onEnable() {
    markLayoutDirty(object());
}
void AspectRatioFitter::onDisable() {
    markLayoutDirty(object());
}

void AspectRatioFitter::setLayout(int axis) {
    // The mode decides which one of the axis passes does the work; the other returns untouched.
    if (axis != aspectFitterAxis(mode_)) return;
    ObjectLayoutItem self(object());
    applyAspectRatioFitter(mode_, ratio_, self);
}

} // namespace engine
