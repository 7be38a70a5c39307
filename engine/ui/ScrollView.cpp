/*
 * Moves a content object's anchored position from drags, the wheel and inertia, and reports the
 * result. Pointer events write the position straight away, while the late update springs or coasts
 * the content when no drag is active, measures velocity during one, and raises the change events.
 * Both rely on calculateOffset, which tells how far a proposed move would leave the content out of
 * bounds. The rects behind it come from a cache keyed on the engine's change count, so code that
 * moves the content can read fresh bounds afterwards only if the move raises that count.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollMath.h"

#include <cmath>

namespace engine {

Object& ScrollView::viewport() const {
    Object* v = viewport_.get();
    return v ? *v : object();
}

// The two objects are compared along with the count, so a newly assigned content or viewport is
// measured again even when the count stands still.
const ScrollView::Bounds& ScrollView::bounds() const {
    Object* c = content_.get();
    const uint64_t changes = engine().changeCount();
    // A template's changes are not counted.
    if (bounds_.valid && bounds_.changes == changes && bounds_.contentObject == c &&
        bounds_.viewportObject == &viewport() && !object().isTemplate())
        return bounds_;
    bounds_ = {changes, c, &viewport(), RectTransform(viewport()).rect(), measureContent(), {}, true};
    bounds_.adjusted = adjustContent(bounds_.view, bounds_.content);
    return bounds_;
}

Rect ScrollView::viewBounds() const {
    return bounds().view;
}

Rect ScrollView::contentBounds() const {
    return bounds().content;
}

// Takes the content's world corners into the viewport's local space and boxes them, so rotated
// content yields its enclosing upright rect. Without content, or when the viewport's matrix has no
// inverse, the rect is empty.
Rect ScrollView::measureContent() const {
    Object* c = content_.get();
    if (!c) return {};
    auto inv = RectTransform(viewport()).worldMatrix().inverse();
    if (!inv) return {};
    auto corners = RectTransform(*c).worldCorners();
    for (Vec2& p : corners)
        p = inv->apply(p);
    return boundsOf(corners);
}

Rect ScrollView::adjustedContentBounds() const {
    return bounds().adjusted;
}

Rect ScrollView::adjustContent(const Rect& view, Rect content) const {
    Object* c = content_.get();
    Vec2 pivot = c ? c->rect().pivot : Vec2{0.5f, 0.5f};
    for (int a = 0; a < 2; ++a) {
        float viewSize = a == 0 ? view.w : view.h;
        float& pos = a == 0 ? content.x : content.y;
        float& size = a == 0 ? content.w : content.h;
        float excess = viewSize - size;
        if (excess > 0) {
            // The slack is shared out by the content's pivot. A view of 100 and content of 60
            // leave 40; with pivot 0.25 the min moves down by 10 and the size becomes 100. With
            // pivot 1 all the slack goes below the min, so the max edge stays put.
            pos -= excess * pivot[a];
            size = viewSize;
        }
    }
    return content;
}

// The result is the correction to add to the move, and zero means in bounds. With a view of 0 to
// 100 and content of 0 to 300, a delta of 20 puts the content min at 20 and returns -20. Disabled
// axes stay zero, and the 0.001 tolerance keeps rounding from counting as an overshoot.
Vec2 ScrollView::calculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movement_ == ScrollMovement::Unrestricted) return offset;
    Rect view = viewBounds(), content = adjustedContentBounds();
    for (int a = 0; a < 2; ++a) {
        if (!axisOn(a)) continue;
        float cMin = content.min()[a] + delta[a], cMax = content.max()[a] + delta[a];
        float minOffset = view.min()[a] - cMin, maxOffset = view.max()[a] - cMax;
        // Horizontal content rests against the left edge, vertical against the top.
        if (a == 0) {
            if (minOffset < -0.001f)
                offset.x = minOffset;
            else if (maxOffset > 0.001f)
                offset.x = maxOffset;
        } else {
            if (maxOffset > 0.001f)
                offset.y = maxOffset;
            else if (minOffset < -0.001f)
                offset.y = minOffset;
        }
    }
    return offset;
}

Vec2 ScrollView::normalizedPosition() const {
    Rect view = viewBounds(), content = adjustedContentBounds();
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        float vMin = view.min()[a], cMin = content.min()[a];
        out[a] = scrollmath::normalizedPosition(vMin, view.size()[a], cMin, content.size()[a],
                                                vMin > cMin ? 1.f : 0.f);
    }
    return out;
}

void ScrollView::setNormalizedPosition(Vec2 p) {
    setNormalized(0, p.x);
    setNormalized(1, p.y);
}

void ScrollView::setNormalized(int axis, float v) {
    if (!content_) return;
    Rect view = viewBounds(), content = adjustedContentBounds();
    float cMin = content.min()[axis];
    float target =
        scrollmath::contentMinFor(v, view.min()[axis], view.size()[axis], cMin, content.size()[axis]);
    // The anchored position has a different origin from the bounds, so only the difference between
    // the two mins is carried over. Content that fits gives a difference of zero and is not moved.
    float d = target - cMin;
    if (std::fabs(d) < 1e-4f) return;
    Vec2 pos = contentPosition();
    pos[axis] += d;
    setContentPosition(pos);
}

Vec2 ScrollView::contentPosition() const {
    Object* c = content_.get();
    return c ? c->rect().anchoredPosition : Vec2{};
}

void ScrollView::setContentPosition(Vec2 p) {
    Object* c = content_.get();
    if (!c) return;
    Vec2 cur = c->rect().anchoredPosition;
    // A disabled axis keeps its current value here, so callers may pass a position that changes
    // both.
    if (!horizontal_) p.x = cur.x;
    if (!vertical_) p.y = cur.y;
    c->setAnchoredPosition(p);
}

std::optional<Vec2> ScrollView::viewLocal(Vec2 screen) const {
    return RectTransform(viewport()).screenToLocal(screen);
}

bool ScrollView::handlesPointer(PointerEventKind kind) const {
    switch (kind) {
    case PointerEventKind::InitializePotentialDrag:
    case PointerEventKind::BeginDrag:
    case PointerEventKind::Drag:
    case PointerEventKind::EndDrag:
    case PointerEventKind::Scroll:
        return true;
    default:
        return false;
    }
}

void ScrollView::onPointer(PointerEventKind kind, const PointerEventData& e) {
    if (!isLive() || !content_) return;
    switch (kind) {
    case PointerEventKind::InitializePotentialDrag:
        // A press stops any coasting before it is known whether a drag will follow.
        velocity_ = {};
        break;
    case PointerEventKind::BeginDrag:
        // From the press, so the content follows the pointer one-to-one from the start.
        if (auto p = viewLocal(e.pressPosition)) {
            pointerStart_ = *p;
            contentStart_ = contentPosition();
            // Set only when the press maps into the viewport; otherwise the Drag events that
            // follow are ignored.
            dragging_ = true;
        }
        break;
    case PointerEventKind::Drag: {
        if (!dragging_) break;
        auto p = viewLocal(e.position);
        if (!p) break;
        // Worked out from the drag's start, not from the last position, so the elastic reduction
        // below does not build up from event to event.
        Vec2 position = contentStart_ + (*p - pointerStart_);
        Vec2 offset = calculateOffset(position - contentPosition());
        position += offset;
        if (movement_ == ScrollMovement::Elastic) {
            Rect view = viewBounds();
            // Adding the offset has put the content at its edge; this lets it out again by the
            // damped amount. Pulled 20 past the edge of a view of 100, the offset is -20,
            // rubberDelta gives about -9.9, and the content ends 9.9 past the edge.
            for (int a = 0; a < 2; ++a)
                if (offset[a] != 0) position[a] -= scrollmath::rubberDelta(offset[a], view.size()[a]);
        }
        setContentPosition(position);
        break;
    }
    case PointerEventKind::EndDrag:
        dragging_ = false;
        break;
    case PointerEventKind::Scroll: {
        Vec2 delta{e.scrollDelta.x * kWheelNotch, -e.scrollDelta.y * kWheelNotch};
        // A wheel turns a vertical-only view even when the device scrolls sideways.
        if (vertical_ && !horizontal_) {
            if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
            delta.x = 0;
        }
        if (horizontal_ && !vertical_) {
            if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
            delta.y = 0;
        }
        Vec2 position = contentPosition() + delta * sensitivity_;
        // Only clamped mode is corrected here. In elastic mode the wheel may push past the bounds,
        // and the late update then springs the content back.
        if (movement_ == ScrollMovement::Clamped) position += calculateOffset(position - contentPosition());
        setContentPosition(position);
        break;
    }
    default:
        break;
    }
}

// Without this, a view disabled in mid-drag would come back still dragging, and the late update
// would neither spring nor coast.
void ScrollView::onDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::lateUpdate() {
    if (!content_) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = static_cast<float>(engine().time().unscaledDeltaTime());
    Vec2 offset = calculateOffset({});
    if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
        Vec2 position = contentPosition();
        for (int a = 0; a < 2; ++a) {
            // Each axis picks its own motion, so one can spring back while the other coasts. The
            // spring starts from the axis's current velocity, which carries a fling smoothly into
            // the return.
            if (movement_ == ScrollMovement::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                position[a] =
                    scrollmath::smoothDamp(position[a], position[a] + offset[a], speed, elasticity_, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia_) {
                // The rate is the share of speed left after one second: 1000 at a rate of 0.135
                // falls to 135. Speeds below 1 become zero so the motion ends.
                float v = velocity_[a] * std::pow(deceleration_, dt);
                velocity_[a] = std::fabs(v) < 1 ? 0 : v;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movement_ == ScrollMovement::Clamped) position += calculateOffset(position - contentPosition());
        setContentPosition(position);
    }
    // Must run before prevPosition_ is updated below. The measured speed is blended in by dt * 10,
    // so a frame of 0.016 s takes 16% of it and one of 0.1 s or more takes it whole. This smooths
    // uneven pointer input, and the result is the speed the content keeps on release.
    if (dragging_ && inertia_ && dt > 0 && havePrev_) {
        Vec2 measured = (contentPosition() - prevPosition_) / dt;
        float k = std::min(1.f, dt * 10);
        velocity_ = {lerp(velocity_.x, measured.x, k), lerp(velocity_.y, measured.y, k)};
    }
    Vec2 normalized = normalizedPosition();
    // The first update only records a baseline and raises nothing. The position is compared too,
    // because content that fits can move without its normalized value changing.
    if (havePrev_ &&
        (std::fabs(normalized.x - prevNormalized_.x) > 1e-5f ||
         std::fabs(normalized.y - prevNormalized_.y) > 1e-5f || contentPosition() != prevPosition_)) {
        stored_.invoke();
        valueChanged_.invoke(normalized);
    }
    prevPosition_ = contentPosition();
    prevNormalized_ = normalized;
    havePrev_ = true;
}

} // namespace engine
