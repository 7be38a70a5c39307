/*
 * Queues raw pointer, key and text events as they arrive and turns them into one frame's input
 * state in a single step. Posting changes nothing that readers can see; latchFrame replays the
 * queues in order, rebuilds the per-frame results and empties the queues. Held keys, the held
 * pointer and its position carry over between frames.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>

namespace engine {

void UiInput::pointerDown(Vec2 p) {
    queued_.push_back({PointerEvent::Down, p});
}
void UiInput::pointerMove(Vec2 p) {
    queued_.push_back({PointerEvent::Move, p});
}
void UiInput::pointerUp(Vec2 p) {
    queued_.push_back({PointerEvent::Up, p});
}
void UiInput::scroll(Vec2 n) {
    queued_.push_back({PointerEvent::Scroll, n});
}
void UiInput::keyDown(int key) {
    queuedKeys_.emplace_back(key, true);
}
void UiInput::keyUp(int key) {
    queuedKeys_.emplace_back(key, false);
}
void UiInput::typeText(const std::string& utf8) {
    queuedText_ += utf8;
}

bool UiInput::keyPressed(int key) const {
    return std::find(keyPresses_.begin(), keyPresses_.end(), key) != keyPresses_.end();
}
bool UiInput::keyReleased(int key) const {
    return std::find(keyReleases_.begin(), keyReleases_.end(), key) != keyReleases_.end();
}

void UiInput::latchFrame() {
    // Results of the previous frame are dropped first, so anything posted after this call waits
    // for the next one.
    pressedThisFrame_ = releasedThisFrame_ = false;
    frames_.clear();
    for (const PointerEvent& e : queued_) {
        PointerFrame f;
        f.touch = touch_;
        switch (e.kind) {
        case PointerEvent::Down:
            // The duplicate is skipped whole: it neither moves the pointer nor yields a frame.
            if (held_) continue; // a second down without an up
            position_ = e.value;
            held_ = true;
            // A down and an up queued together still give two frames, one pressed and held, one
            // released and not held. Afterwards pointerHeld() is false while both per-frame flags
            // are true.
            f.pressed = true;
            pressedThisFrame_ = true;
            break;
        case PointerEvent::Move:
            position_ = e.value;
            break;
        case PointerEvent::Up:
            if (!held_) continue;
            position_ = e.value;
            held_ = false;
            f.released = true;
            releasedThisFrame_ = true;
            break;
        case PointerEvent::Scroll:
            f.scroll = e.value;
            break;
        }
        // A scroll carries notches, not a position, so it cannot place the pointer.
        if (e.kind != PointerEvent::Scroll) placed_ = true;
        f.placed = placed_;
        f.position = position_;
        f.held = held_;
        frames_.push_back(f);
    }
    queued_.clear();
    // Without events one resting frame is made, so the dispatcher still runs with the current
    // position.
    if (frames_.empty()) {
        PointerFrame f;
        f.touch = touch_;
        f.placed = placed_;
        f.position = position_;
        f.held = held_;
        frames_.push_back(f);
    }

    keyPresses_.clear();
    keyReleases_.clear();
    for (auto [key, down] : queuedKeys_) {
        // A repeated down is recorded as another press, while an up counts only if the key was
        // held.
        if (down) {
            keysHeld_.insert(key);
            keyPresses_.push_back(key);
        } else if (keysHeld_.erase(key)) {
            keyReleases_.push_back(key);
        }
    }
    queuedKeys_.clear();
    typed_ = std::move(queuedText_);
    // A moved-from string has unspecified content, so it is cleared explicitly.
    queuedText_.clear();
}

} // namespace engine
