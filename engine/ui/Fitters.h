#pragma once
// Self-controllers: the content-size fitter (per axis: unconstrained, min or preferred
// size of its own object's reporters) and the aspect-ratio fitter (width controls height,
// height controls width, fit in or envelope the parent). They size their own object
// before that object's group arranges its children.
#include "engine/core/Component.h"
#include "engine/ui/LayoutParticipant.h"

namespace engine {

class ContentSizeFitter : public Component, public LayoutController {
  public:
    FitMode horizontalFit() const { return horizontal_; }
    FitMode verticalFit() const { return vertical_; }
    void setHorizontalFit(FitMode m);
    void setVerticalFit(FitMode m);

    bool isSelfController() const override { return true; }
    void setLayout(int axis) override;

    template <class V> void fields(V& v) {
        v("horizontalFit", horizontal_);
        v("verticalFit", vertical_);
    }
    void onEnable() override;
    void onDisable() override;

  private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
    bool warned_ = false;
};

class AspectRatioFitter : public Component, public LayoutController {
  public:
    AspectMode aspectMode() const { return mode_; }
    void setAspectMode(AspectMode m);
    float aspectRatio() const { return ratio_; }
    void setAspectRatio(float r);

    bool isSelfController() const override { return true; }
    void setLayout(int axis) override;

    template <class V> void fields(V& v) {
        v("aspectMode", mode_);
        v("aspectRatio", ratio_);
    }
    void onEnable() override;
    void onDisable() override;

  private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1;
};

} // namespace engine
