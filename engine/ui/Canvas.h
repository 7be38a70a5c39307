#pragma once
// A canvas. A root canvas (no live canvas above it) is sized from the screen at the start
// of every frame and when it is switched on: scale factor from its scale mode, rect
// screen/scale in canvas units, bottom-left corner on screen pixel (0, 0); a world-space
// canvas keeps the rect its owner gives it. Canvases the camera sees (camera and world
// space) draw first, in ascending sorting order, then the farther from the camera (larger
// z) first, then in tree order; screen-space overlay canvases draw over all of them, in
// ascending sorting order, at equal order in tree order. Hit tests take the reverse order.
// A nested canvas is only a drawing group; with override-sorting on it draws in its own
// sorting order among the canvases of its kind.
#include "engine/core/Component.h"
#include "engine/ui/CanvasScale.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
  public:
    CanvasScaleSettings& scaler() { return scaler_; }
    const CanvasScaleSettings& scaler() const { return scaler_; }
    // Screen pixels per canvas unit (1 for a nested canvas until its root sets it).
    float scaleFactor() const { return scaleFactor_; }
    bool isRoot() const;
    CanvasRenderMode renderMode() const { return renderMode_; }
    void setRenderMode(CanvasRenderMode mode) {
        renderMode_ = mode;
        noteChange();
    }
    // Drawn by the camera, under every screen-space overlay canvas.
    bool seenByCamera() const { return renderMode_ != CanvasRenderMode::ScreenSpaceOverlay; }
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool on) {
        overrideSorting_ = on;
        noteChange();
    }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) {
        sortingOrder_ = order;
        noteChange();
    }

    // Recomputes the scale and the root rect (root canvases only).
    void refresh();

    template <class V> void fields(V& v) {
        v("renderMode", renderMode_);
        v("scaleMode", scaler_.mode);
        v("scaleFactor", scaler_.scaleFactor);
        v("referenceResolution", scaler_.referenceResolution);
        v("screenMatchMode", scaler_.screenMatchMode);
        v("matchWidthOrHeight", scaler_.matchWidthOrHeight);
        v("physicalUnit", scaler_.physicalUnit);
        v("overrideSorting", overrideSorting_);
        v("sortingOrder", sortingOrder_);
    }

    void onEnable() override { refresh(); }

  private:
    CanvasScaleSettings scaler_;
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1;
    bool overrideSorting_ = false;
    int sortingOrder_ = 0;
};

} // namespace engine
