/*
 * Keeps a canvas's scale factor current: a screen-space root works it out from the screen and
 * writes its own rect, while a nested canvas copies it from above.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Canvas::isRoot() const {
    return isRootCanvas(object());
}

void Canvas::refresh() {
    if (!isRoot()) {
        // A nested canvas reports the scale of its root.
        for (Object* p = object().parent(); p; p = p->parent())
            if (Canvas* c = p->getComponent<Canvas>(); c && c->isLive() && c->isRoot()) {
                // Copies the value as last stored, so the root has to be refreshed first.
                scaleFactor_ = c->scaleFactor_;
                break;
            }
        return;
    }
    UiSystem* ui = UiSystem::of(object().engine());
    if (renderMode_ == CanvasRenderMode::WorldSpace) {
        scaleFactor_ = 1;
        return;
    }
    Vec2 screen = ui ? ui->screenSize() : UiSystem::kDefaultScreen;
    // Without a UI system the default screen and 96 dpi stand in.
    float dpi = ui ? ui->dpi() : 96;
    scaleFactor_ = canvasScaleFactor(scaler_, screen, dpi);
    object().setRect(rootCanvasFields(screen, scaleFactor_));
}

} // namespace engine
