#pragma once
// The base of everything drawn under a canvas (image, raw image, text): a colour, the
// pointer-target flag that makes it a hit-test candidate, and the tint a selectable
// (button, toggle) applies to it as its target graphic.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// A selectable that tints its target graphic.
class TintSource {
  public:
    virtual ~TintSource() = default;
    virtual Color currentTint() const = 0;
};

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool pointerTarget() const { return pointerTarget_; }
    void setPointerTarget(bool on) {
        pointerTarget_ = on;
        noteChange();
    }

    // The colour times the tint of the selectable that targets this graphic.
    Color drawColor() const;
    void setTintSource(Component* source) { tintSource_ = source; }

    template <class V> void fields(V& v) {
        v("color", color_);
        v("pointerTarget", pointerTarget_);
    }

    void onEnable() override;
    void onDisable() override;

  protected:
    // Content that changes layout (text, sprite) marks its rect.
    void markLayout();
    Color color_;
    bool pointerTarget_ = true;

  private:
    Ref<Component> tintSource_;
};

} // namespace engine
