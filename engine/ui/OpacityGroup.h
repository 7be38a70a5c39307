#pragma once
// An opacity group: alpha multiplied into every drawable at and below its object,
// interactable (selectables below follow it), blocks-pointer (off lets hits through to
// what lies below) and ignore-parent (the upward walks stop after this group). At most one
// per object; a second is refused with a logged error. A disabled group counts as absent.
#include "engine/core/Component.h"
#include "engine/ui/OpacityChain.h"

#include <vector>

namespace engine {

class OpacityGroup : public Component {
  public:
    float alpha() const { return state_.alpha; }
    void setAlpha(float a) { state_.alpha = a; }
    bool interactable() const { return state_.interactable; }
    void setInteractable(bool on) { state_.interactable = on; }
    bool blocksPointer() const { return state_.blocksPointer; }
    void setBlocksPointer(bool on) {
        state_.blocksPointer = on;
        noteChange();
    }
    bool ignoreParent() const { return state_.ignoreParent; }
    void setIgnoreParent(bool on) {
        state_.ignoreParent = on;
        noteChange();
    }
    const OpacityGroupState& state() const { return state_; }

    template <class V> void fields(V& v) {
        v("alpha", state_.alpha);
        v("interactable", state_.interactable);
        v("blocksPointer", state_.blocksPointer);
        v("ignoreParent", state_.ignoreParent);
    }
    void awake() override;

  private:
    OpacityGroupState state_;
};

// The group that counts on `o` (enabled, active, not pending destroy), or null.
const OpacityGroup* activeOpacityGroup(const Object& o);
// The groups met walking up from `o`, nearest first (the walks of OpacityChain.h apply
// their own stop rule).
std::vector<const OpacityGroupState*> opacityGroupsUpward(const Object& o);
// A selectable's interactable test through the groups above it.
bool groupsAllowInteraction(const Object& o);

} // namespace engine
