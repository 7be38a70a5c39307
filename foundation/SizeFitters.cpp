/*
 * Recomputes sizes, text alignment and image ratio from what the objects hold at the moment. The
 * classes share no state: an update works on its own object or its sibling components, and setAxis
 * changes one size component while keeping the other. MyLayoutElement has to rebuild the layout
 * between changing a fit mode and reading the size.
 */
#include "foundation/SizeFitters.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutScheduler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace {
constexpr float kMax = std::numeric_limits<float>::max();
// lowest() is the most negative float; min() would be the smallest positive one and would hide
// bounds below zero.
constexpr float kLowest = std::numeric_limits<float>::lowest();

void setAxis(engine::Object& o, int axis, float size) {
    engine::Vec2 d = o.rect().sizeDelta;
    (axis == 0 ? d.x : d.y) = size;
    o.setSizeDelta(d);
}
} // namespace

void MyContentSizeFitter::update() {
    engine::Object& self = object();
    if (self.childCount() == 0) {
        self.setSizeDelta({0, 0});
        return;
    }
    // Children at x = -50 with width 100 and at x = 80 with width 40 give left -50, right 120 and
    // a width of 170. Both x and x + w enter each bound, so a negative width is covered too.
    float right = kLowest, left = kMax;
    for (size_t i = 0; i < self.childCount(); ++i) {
        engine::RectTransform child(*self.child(i));
        const float x = child.localPosition().x;
        const float w = child.width();
        right = std::max({right, x, x + w});
        left = std::min({left, x, x + w});
    }
    setAxis(self, 0, right - left);
}

void MyContentSizeFitterV2::ChechChild(engine::Object& t) {
    for (size_t i = 0; i < t.childCount(); ++i) {
        engine::Object& c = *t.child(i);
        const engine::Vec2 p = c.rect().anchoredPosition;
        const engine::Vec2 s = engine::RectTransform(c).size();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x + s.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y + s.y);
        ChechChild(c);
    }
}

void MyContentSizeFitterV2::update() {
    // The flag is set only after a pass that found children, so an empty object is tried again on
    // the next update.
    if (setuped) return;
    engine::Object& self = object();
    if (self.childCount() == 0) {
        self.setSizeDelta({0, 0});
        return;
    }
    // The fields start at 0, so without this reset a tree lying wholly at positive x would keep 0
    // as its minimum.
    minX = minY = kMax;
    maxX = maxY = kLowest;
    ChechChild(self);
    self.setAnchoredPosition({minX, minY});
    self.setSizeDelta({maxX - minX, maxY - minY});
    setuped = true;
}

void MyEnvelopeParent::update() {
    auto* image = getComponent<engine::Image>();
    auto* fitter = getComponent<engine::AspectRatioFitter>();
    if (!image || !fitter) return;
    const auto& sprite = image->sprite();
    // The height test also keeps the division below from a zero divisor.
    if (!sprite || sprite->rect.h <= 0) {
        fitter->setAspectRatio(1);
        return;
    }
    fitter->setAspectMode(engine::AspectMode::EnvelopeParent);
    fitter->setAspectRatio(sprite->rect.w / sprite->rect.h);
}

void SizeBy::Init() {
    engine::Object* t = target.get();
    if (!t) return;
    const float targetHeight = engine::RectTransform(*t).height();
    // With bottom 10 and a target 200 high at y = -30, the height becomes 10 + (200 + 30) = 240.
    setAxis(object(), 1, bottom + (targetHeight - engine::RectTransform(*t).localPosition().y));
}

void TMPOneLineAlign::update() {
    auto* text = getComponent<engine::TextElement>();
    if (!text) return;
    // A text with no lines counts as one line.
    text->setAlignment(text->lineCount() < 2 ? oneLineAlignment : multiLineAlignment);
}

void MyLayoutElement::update() {
    auto* fitter = getComponent<engine::ContentSizeFitter>();
    if (!fitter) return;
    engine::Object& self = object();
    if (maxHeightEnable) {
        // Going back to the preferred size each time lets the object shrink again once its content
        // is below the cap.
        fitter->setVerticalFit(engine::FitMode::PreferredSize);
        // The height read next must already reflect the fit mode just set.
        engine::rebuildLayoutNow(self);
        if (engine::RectTransform(self).height() >= maxHeight) {
            // Releases the axis so that the fixed size can hold. With maxHeight 300, a preferred
            // height of 420 becomes 300, while 180 stays fitted.
            fitter->setVerticalFit(engine::FitMode::Unconstrained);
            setAxis(self, 1, maxHeight);
        }
    }
    if (maxWidthEnable) {
        fitter->setHorizontalFit(engine::FitMode::PreferredSize);
        engine::rebuildLayoutNow(self);
        if (engine::RectTransform(self).width() >= maxWidth) {
            fitter->setHorizontalFit(engine::FitMode::Unconstrained);
            setAxis(self, 0, maxWidth);
        }
    }
}
