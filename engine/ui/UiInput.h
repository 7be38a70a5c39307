#pragma once
// Input as the UI reads it. The platform layer (the app shell, or a test) posts raw events
// at any time; at step 2 of a frame they become that frame's state: pointer frames for
// the dispatcher, keys pressed and released, typed text. Per-frame flags hold until the
// next frame's step 2. Only the primary pointer is tracked.
#include "engine/base/Math.h"
#include "engine/ui/PointerDispatcher.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

// Key codes: printable keys are their lower-case ASCII code; the rest are named here.
namespace keys {
constexpr int Backspace = 8, Tab = 9, Return = 13, Escape = 27, Delete = 127;
constexpr int Left = 1001, Right = 1002, Up = 1003, Down = 1004, Home = 1005, End = 1006;
// The phone's back key is Escape on the desktop.
constexpr int Back = Escape;
} // namespace keys

class UiInput {
  public:
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    // Wheel notches; positive y scrolls up.
    void scroll(Vec2 notches);
    void keyDown(int key);
    void keyUp(int key);
    void typeText(const std::string& utf8);
    // Touches hover only while down; the mouse hovers always.
    void setTouch(bool touch) { touch_ = touch; }
    bool touch() const { return touch_; }

    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
    Vec2 pointerPosition() const { return position_; }
    bool keyHeld(int key) const { return keysHeld_.count(key) > 0; }
    bool keyPressed(int key) const;
    bool keyReleased(int key) const;
    // Every key press of this frame in order, repeats included (text editing).
    const std::vector<int>& keyPresses() const { return keyPresses_; }
    const std::string& typedText() const { return typed_; }
    bool backKeyPressed() const { return keyPressed(keys::Back); }

    // Step 2: the posted events become this frame's state.
    void latchFrame();
    // Step 4: the pointer frames of this frame, in order (at least one).
    const std::vector<PointerFrame>& pointerFrames() const { return frames_; }

  private:
    struct PointerEvent {
        enum Kind { Down, Move, Up, Scroll } kind;
        Vec2 value;
    };
    std::vector<PointerEvent> queued_;
    std::vector<std::pair<int, bool>> queuedKeys_;
    std::string queuedText_;

    bool touch_ = false;
    bool placed_ = false; // a pointer event has told the position
    bool held_ = false;
    bool pressedThisFrame_ = false, releasedThisFrame_ = false;
    Vec2 position_;
    std::vector<PointerFrame> frames_;
    std::set<int> keysHeld_;
    std::vector<int> keyPresses_, keyReleases_;
    std::string typed_;
};

} // namespace engine
