#pragma once
// The UI toolkit bound to one Engine. Built once per engine (the app, or a test), it hooks
// into the frame: root canvas sizes at the clock step, input latched at the platform step,
// pointer dispatch first in the update phase, layout at the layout step; it marks layout on
// tree changes, recomputes local fields for keep-world re-parenting and adds world rects
// and texts to the tree dump. Components find it through UiSystem::of(engine).
#include "engine/core/Engine.h"
#include "engine/ui/LayoutScheduler.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiInput.h"

#include <memory>

namespace engine {

class InputField;

class UiSystem {
  public:
    static constexpr Vec2 kDefaultScreen{1080, 1920};

    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system of that engine, or null.
    static UiSystem* of(const Engine& engine);
    Engine& engine() const { return engine_; }

    // The screen in pixels (a setting; the window may show it scaled).
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 size);
    // Pixels, origin at the bottom-left; the whole screen unless set.
    Rect safeArea() const { return safeArea_ ? *safeArea_ : Rect{0, 0, screen_.x, screen_.y}; }
    void setSafeArea(Rect area) { safeArea_ = area; }
    void clearSafeArea() { safeArea_.reset(); }
    float dpi() const { return dpi_; }
    void setDpi(float dpi) { dpi_ = dpi; }

    // Glyph metrics for text layout (a fixed-advance measurer until one is set).
    TextMeasurer& measurer() { return measurer_ ? *measurer_ : fallback_; }
    void setTextMeasurer(TextMeasurer* m) { measurer_ = m; }

    UiInput& input() { return input_; }
    LayoutScheduler& layout() { return layout_; }

    // The object of the top-most drawable under a screen point (the current tree).
    Object* hitTest(Vec2 screen);
    const PointerDispatcher<Ref<Object>>& pointer() const { return dispatcher_; }
    // Posts a press and a release at the centre of the object's rect; false when the
    // object has no on-screen rect.
    bool tap(Object& o);

    InputField* focused() const;
    void setFocused(InputField* field);

    // Root canvases are sized from the screen (the clock step does this every frame).
    void updateCanvases();

  private:
    void dispatchPointer();
    void onObjectChange(Object& o, ObjectChange change);
    void keepWorld(Object& o, Object* newParent);
    void dump(const Object& o, nlohmann::json& out);

    Engine& engine_;
    Vec2 screen_ = kDefaultScreen;
    std::optional<Rect> safeArea_;
    float dpi_ = 96;
    TextMeasurer* measurer_ = nullptr;
    FixedAdvanceMeasurer fallback_;
    UiInput input_;
    LayoutScheduler layout_;
    PointerDispatcher<Ref<Object>> dispatcher_;
    // The last hit test's point and answer, and the tree's change count it was made on.
    struct LastHit {
        uint64_t changes = 0;
        Vec2 at;
        Ref<Object> object;
        bool valid = false;
    } lastHit_;
    Ref<Component> focused_;
    std::vector<CallbackId> phases_;
    CallbackId observer_ = 0, dumpHook_ = 0;
};

// Registers every UI component type with the type registry (idempotent).
void registerUiComponents();

} // namespace engine
