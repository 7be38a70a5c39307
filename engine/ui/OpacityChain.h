#pragma once
// The upward walks of opacity groups: drawn alpha, interactable and blocks-pointer. Each
// walk takes the groups met from the drawable's own object up to the root, in that order
// (at most one per object, disabled groups left out), and stops after the first group
// with ignore-parent on; that group itself still counts.
#include <span>

namespace engine {

struct OpacityGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;
    bool ignoreParent = false;
};

inline float drawnAlpha(float colourAlpha, std::span<const OpacityGroupState* const> upward) {
    float a = colourAlpha;
    for (const OpacityGroupState* g : upward) {
        a *= g->alpha;
        if (g->ignoreParent) break;
    }
    return a;
}

inline bool groupsAllowInteraction(std::span<const OpacityGroupState* const> upward) {
    for (const OpacityGroupState* g : upward) {
        if (!g->interactable) return false;
        if (g->ignoreParent) break;
    }
    return true;
}

// False when a group on the walk lets the pointer through to what lies below.
inline bool groupsBlockPointer(std::span<const OpacityGroupState* const> upward) {
    for (const OpacityGroupState* g : upward) {
        if (!g->blocksPointer) return false;
        if (g->ignoreParent) break;
    }
    return true;
}

} // namespace engine
