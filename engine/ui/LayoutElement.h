/*
 * Holds one object's hand-set layout values and offers them to the layout passes through
 * reportLayout. The setters store a value and mark layout dirty only when it differs from the old
 * one. Enabling and disabling mark as well, since the values start or stop counting with the
 * component's live state.
 */
#pragma once
// A layout element: min, preferred and flexible width and height set by hand (−1 = unset)
// at priority 1, and ignore-layout, which takes its object out of the parent group.
#include "engine/core/Component.h"
#include "engine/ui/LayoutParticipant.h"

namespace engine {

class LayoutElement : public Component, public LayoutReporter {
  public:
    float minWidth() const { return minWidth_; }
    float minHeight() const { return minHeight_; }
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    float flexibleWidth() const { return flexibleWidth_; }
    float flexibleHeight() const { return flexibleHeight_; }
    bool ignoreLayout() const { return ignoreLayout_; }
    int layoutPriority() const { return priority_; }
    void setMinWidth(float v) { set(minWidth_, v); }
    void setMinHeight(float v) { set(minHeight_, v); }
    void setPreferredWidth(float v) { set(preferredWidth_, v); }
    void setPreferredHeight(float v) { set(preferredHeight_, v); }
    void setFlexibleWidth(float v) { set(flexibleWidth_, v); }
    void setFlexibleHeight(float v) { set(flexibleHeight_, v); }
    void setIgnoreLayout(bool on);
    void setLayoutPriority(int p);

    void reportLayout(LayoutReport& r) override;

    // Hands the visitor references to the members themselves, so a value written this way skips
    // set() and raises no mark.
    template <class V> void fields(V& v) {
        v("ignoreLayout", ignoreLayout_);
        v("minWidth", minWidth_);
        v("minHeight", minHeight_);
        v("preferredWidth", preferredWidth_);
        v("preferredHeight", preferredHeight_);
        v("flexibleWidth", flexibleWidth_);
        v("flexibleHeight", flexibleHeight_);
        v("layoutPriority", priority_);
    }

    void onEnable() override { changed(); }
    void onDisable() override { changed(); }

  private:
    // `field` must be one of this element's own floats, because the mark goes to this element's
    // object.
    void set(float& field, float v);
    void changed();
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    // At 1, a value set here beats the same property from a layout group, which reports at 0.
    int priority_ = 1;
};

} // namespace engine
