/*
 * Sizes a cover through its aspect fitter, if it has one, then enlarges it on wide screens.
 */
#include "foundation/FitCoverImage.h"

#include "engine/ui/Fitters.h"
#include "foundation/UIScreen.h"

void FitCoverImage::FitCover(engine::Object& coverImage, bool isDate, bool isCoverWithoutTitle) {
    // `isDate` wins when both flags are set.
    const float ratio = isDate ? dateCoverRatio : isCoverWithoutTitle ? storiesCoverRatio : 1.f;
    if (auto* fitter = coverImage.getComponent<engine::AspectRatioFitter>()) {
        fitter->setAspectRatio(ratio);
        fitter->setAspectMode(engine::AspectMode::EnvelopeParent);
    }
    const engine::Vec2 screen = UIScreen::Size();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.f;
    if (aspect >= dateCoverRatio && !isCoverWithoutTitle) {
        // On a 3:4 screen the aspect is 0.75, so k is 0.75 / 0.5626, about 1.33, applied to all
        // axes to keep the proportions.
        const float k = aspect / dateCoverRatio;
        const engine::Vec3 s = coverImage.rect().localScale;
        coverImage.setLocalScale({s.x * k, s.y * k, s.z * k});
    }
    coverImage.setSizeDelta({0, 0});
}
