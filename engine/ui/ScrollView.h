#pragma once
// A scroll view: the drag target of its subtree. Dragging moves the content one-to-one in
// canvas units; past the bounds it follows the elastic pull (elastic mode), stops at them
// (clamped) or goes on (unrestricted). On release the content keeps its measured velocity
// (inertia, decaying by the deceleration rate per second) and, elastic, springs back within
// the elasticity time. The wheel moves it 20 units per notch times the sensitivity. The
// position is applied in late update and value-changed is raised on every change.
// Normalized position per axis: 0 at the left / bottom, 1 at the right / top.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

#include <optional>

namespace engine {

enum class ScrollMovement { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollView : public Component, public PointerHandler {
  public:
    static constexpr float kWheelNotch = 20;

    Object* content() const { return content_.get(); }
    void setContent(Object* o) { content_ = o; }
    // The own object when none is set.
    Object& viewport() const;
    void setViewport(Object* o) { viewport_ = o; }
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    ScrollMovement movementType() const { return movement_; }
    void setMovementType(ScrollMovement m) { movement_ = m; }
    float elasticity() const { return elasticity_; }
    void setElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void setInertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return deceleration_; }
    void setDecelerationRate(float r) { deceleration_ = r; }
    float scrollSensitivity() const { return sensitivity_; }
    void setScrollSensitivity(float s) { sensitivity_ = s; }

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float v) { setNormalized(0, v); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float v) { setNormalized(1, v); }
    Event<Vec2>& onValueChanged() { return valueChanged_; }

    // The viewport's rect and the content's bounds in the viewport's space.
    Rect viewBounds() const;
    Rect contentBounds() const;

    bool handlesPointer(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEventData& e) override;
    void lateUpdate() override;
    void onDisable() override;

    template <class V> void fields(V& v) {
        v("content", content_);
        v("viewport", viewport_);
        v("horizontal", horizontal_);
        v("vertical", vertical_);
        v("movementType", movement_);
        v("elasticity", elasticity_);
        v("inertia", inertia_);
        v("decelerationRate", deceleration_);
        v("scrollSensitivity", sensitivity_);
        v("onValueChanged", stored_);
    }

  private:
    bool axisOn(int axis) const { return axis == 0 ? horizontal_ : vertical_; }
    void setNormalized(int axis, float v);
    // How far the content must move to be back in bounds after moving by `delta`.
    Vec2 calculateOffset(Vec2 delta) const;
    // The content bounds widened to the view where the content is smaller (it then stays put).
    Rect adjustedContentBounds() const;
    // The view's rect and the content's bounds, raw and adjusted, worked out again only when
    // the tree changed (a late update asks for them several times a frame).
    struct Bounds {
        uint64_t changes = 0;
        const Object* contentObject = nullptr;
        const Object* viewportObject = nullptr;
        Rect view, content, adjusted;
        bool valid = false;
    };
    const Bounds& bounds() const;
    Rect measureContent() const;
    Rect adjustContent(const Rect& view, Rect content) const;
    std::optional<Vec2> viewLocal(Vec2 screen) const;
    void setContentPosition(Vec2 p);
    Vec2 contentPosition() const;

    Ref<Object> content_, viewport_;
    bool horizontal_ = true, vertical_ = true;
    ScrollMovement movement_ = ScrollMovement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float sensitivity_ = 1;
    PersistentEvent stored_;
    Event<Vec2> valueChanged_;

    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_;
    Vec2 velocity_;
    Vec2 prevPosition_;
    Vec2 prevNormalized_{-1, -1};
    bool havePrev_ = false;
    mutable Bounds bounds_;
};

} // namespace engine
