#pragma once
// Routing of the primary pointer to handlers: hover enter/exit, press, click (with the
// click count), drag with its 10-pixel threshold, drop and scroll. It works on a small
// scene interface over node handles, so the same logic runs on live objects and on plain
// test trees. A stored target that is no longer alive is dropped silently: no up, click
// or end-drag reaches it.
#include "engine/base/Math.h"

#include <algorithm>
#include <vector>

namespace engine {

enum class PointerEventKind {
    Down,
    Up,
    Click,
    Enter,
    Exit,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll
};

struct PointerEventData {
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    Vec2 scrollDelta;
    int clickCount = 0;
    bool dragging = false;
};

// One frame of the primary pointer (the mouse, or the first touch), screen pixels, y up.
struct PointerFrame {
    Vec2 position;
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
    bool held = false;     // down now (false in the release frame)
    bool touch = false;    // touches hover only while down
    Vec2 scroll;
    bool placed = true; // false until the pointer has told where it is
};

// `Node` is a copyable, comparable handle whose value-initialised form means "none".
template <class Node> class PointerScene {
  public:
    virtual ~PointerScene() = default;
    virtual Node hitTest(Vec2 screen) = 0;
    virtual Node parentOf(const Node& n) = 0;
    virtual bool handles(const Node& n, PointerEventKind kind) = 0;
    virtual void send(const Node& n, PointerEventKind kind, const PointerEventData& e) = 0;
    virtual bool alive(const Node& n) = 0;
};

template <class Node> class PointerDispatcher {
  public:
    static constexpr float kDragThreshold = 10;
    static constexpr double kMultiClickTime = 0.3;

    // Whether processing the frame asks the scene for a hit test: a mouse always hovers, a
    // touch only while it is down; a mouse that has not yet entered the window hovers nothing.
    static bool hitTests(const PointerFrame& f) {
        return f.placed && (!f.touch || f.pressed || f.held || f.released);
    }

    void process(PointerScene<Node>& scene, const PointerFrame& f, double unscaledTime) {
        dropDead(scene);
        data_.delta = f.position - data_.position;
        data_.position = f.position;
        data_.scrollDelta = f.scroll;
        Node hit = hitTests(f) ? scene.hitTest(f.position) : Node{};
        if (!f.touch || f.pressed || f.held) updateHover(scene, hit);

        if (f.pressed) press(scene, hit, unscaledTime);
        if ((f.held || f.released) && hasPress_) move(scene);
        if (f.released && hasPress_) release(scene, hit);
        if (f.touch && f.released) updateHover(scene, Node{});

        if ((f.scroll.x != 0 || f.scroll.y != 0) && hit != Node{}) {
            Node target = handlerFor(scene, hit, PointerEventKind::Scroll);
            if (target != Node{}) scene.send(target, PointerEventKind::Scroll, data_);
        }
    }

    const Node& pressTarget() const { return pressTarget_; }
    const Node& dragTarget() const { return dragTarget_; }
    const Node& hovered() const { return hover_; }
    bool dragging() const { return data_.dragging; }

    // The nearest node from `n` upward that handles `kind`.
    static Node handlerFor(PointerScene<Node>& scene, Node n, PointerEventKind kind) {
        for (; n != Node{}; n = scene.parentOf(n))
            if (scene.handles(n, kind)) return n;
        return Node{};
    }

  private:
    std::vector<Node> chain(PointerScene<Node>& scene, Node n) {
        std::vector<Node> c; // deepest first
        for (; n != Node{}; n = scene.parentOf(n))
            c.push_back(n);
        return c;
    }

    void updateHover(PointerScene<Node>& scene, const Node& next) {
        if (next == hover_) return;
        std::vector<Node> oldChain = chain(scene, hover_), newChain = chain(scene, next);
        auto in = [](const std::vector<Node>& c, const Node& n) {
            return std::find(c.begin(), c.end(), n) != c.end();
        };
        for (const Node& n : oldChain)
            if (!in(newChain, n) && scene.alive(n) && scene.handles(n, PointerEventKind::Exit))
                scene.send(n, PointerEventKind::Exit, data_);
        for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
            if (!in(oldChain, *it) && scene.handles(*it, PointerEventKind::Enter))
                scene.send(*it, PointerEventKind::Enter, data_);
        hover_ = next;
    }

    void press(PointerScene<Node>& scene, const Node& hit, double now) {
        hasPress_ = true;
        data_.pressPosition = data_.position;
        data_.dragging = false;
        eligibleForClick_ = true;
        pressTarget_ = Node{};
        dragTarget_ = Node{};
        if (hit == Node{}) return;
        Node down = handlerFor(scene, hit, PointerEventKind::Down);
        if (down != Node{}) {
            pressTarget_ = down;
        } else {
            pressTarget_ = handlerFor(scene, hit, PointerEventKind::Click);
        }
        if (pressTarget_ != Node{}) {
            bool again = pressTarget_ == lastPressed_ && now - lastPressTime_ < kMultiClickTime;
            data_.clickCount = again ? data_.clickCount + 1 : 1;
            lastPressed_ = pressTarget_;
            lastPressTime_ = now;
        }
        if (down != Node{}) scene.send(down, PointerEventKind::Down, data_);
        dragTarget_ = handlerFor(scene, hit, PointerEventKind::Drag);
        if (dragTarget_ != Node{} && scene.alive(dragTarget_) &&
            scene.handles(dragTarget_, PointerEventKind::InitializePotentialDrag))
            scene.send(dragTarget_, PointerEventKind::InitializePotentialDrag, data_);
    }

    void move(PointerScene<Node>& scene) {
        if (dragTarget_ == Node{}) return;
        if (!data_.dragging) {
            Vec2 d = data_.position - data_.pressPosition;
            if (d.x * d.x + d.y * d.y < kDragThreshold * kDragThreshold) return;
            data_.dragging = true;
            if (scene.handles(dragTarget_, PointerEventKind::BeginDrag))
                scene.send(dragTarget_, PointerEventKind::BeginDrag, data_);
            if (scene.alive(dragTarget_)) scene.send(dragTarget_, PointerEventKind::Drag, data_);
            if (pressTarget_ != Node{} && pressTarget_ != dragTarget_) {
                if (scene.alive(pressTarget_) && scene.handles(pressTarget_, PointerEventKind::Up))
                    scene.send(pressTarget_, PointerEventKind::Up, data_);
                pressTarget_ = Node{};
                eligibleForClick_ = false;
            }
            return;
        }
        if (data_.delta.x != 0 || data_.delta.y != 0) scene.send(dragTarget_, PointerEventKind::Drag, data_);
    }

    void release(PointerScene<Node>& scene, const Node& hit) {
        if (pressTarget_ != Node{} && scene.alive(pressTarget_) &&
            scene.handles(pressTarget_, PointerEventKind::Up))
            scene.send(pressTarget_, PointerEventKind::Up, data_);
        Node clickHandler = hit != Node{} ? handlerFor(scene, hit, PointerEventKind::Click) : Node{};
        if (eligibleForClick_ && pressTarget_ != Node{} && clickHandler == pressTarget_ &&
            scene.alive(pressTarget_)) {
            scene.send(pressTarget_, PointerEventKind::Click, data_);
        } else if (data_.dragging && hit != Node{}) {
            Node drop = handlerFor(scene, hit, PointerEventKind::Drop);
            if (drop != Node{}) scene.send(drop, PointerEventKind::Drop, data_);
        }
        if (data_.dragging && dragTarget_ != Node{} && scene.alive(dragTarget_) &&
            scene.handles(dragTarget_, PointerEventKind::EndDrag))
            scene.send(dragTarget_, PointerEventKind::EndDrag, data_);
        pressTarget_ = Node{};
        dragTarget_ = Node{};
        data_.dragging = false;
        eligibleForClick_ = false;
        hasPress_ = false;
    }

    void dropDead(PointerScene<Node>& scene) {
        if (pressTarget_ != Node{} && !scene.alive(pressTarget_)) {
            pressTarget_ = Node{};
            eligibleForClick_ = false;
        }
        if (dragTarget_ != Node{} && !scene.alive(dragTarget_)) {
            dragTarget_ = Node{};
            data_.dragging = false;
        }
        if (hover_ != Node{} && !scene.alive(hover_)) hover_ = Node{};
    }

    PointerEventData data_;
    Node hover_{}, pressTarget_{}, dragTarget_{}, lastPressed_{};
    double lastPressTime_ = -1e9;
    bool eligibleForClick_ = false;
    bool hasPress_ = false;
};

} // namespace engine
