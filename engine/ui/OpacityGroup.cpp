/*
 * Collects the live opacity groups from an object up to its root, for the walks that apply the
 * stop rule, and removes a surplus group when it awakes.
 */
#include "engine/ui/OpacityGroup.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

void OpacityGroup::awake() {
    // The first group in component order is the one that stays.
    for (OpacityGroup* g : object().getComponents<OpacityGroup>()) {
        if (g == this) return;
        // A group already on its way out does not hold the place, so its replacement can stay.
        if (g->isPendingDestroy()) continue;
        log::error("'" + object().path() + "' already has an opacity group; the second one is removed");
        engine().destroy(*this);
        return;
    }
}

const OpacityGroup* activeOpacityGroup(const Object& o) {
    for (OpacityGroup* g : o.getComponents<OpacityGroup>())
        if (g->isLive() && !g->isPendingDestroy()) return g;
    return nullptr;
}

// The pointers lead into the components' own state, so use the list before a group can be
// destroyed.
std::vector<const OpacityGroupState*> opacityGroupsUpward(const Object& o) {
    std::vector<const OpacityGroupState*> out;
    for (const Object* p = &o; p; p = p->parent())
        if (const OpacityGroup* g = activeOpacityGroup(*p)) out.push_back(&g->state());
    return out;
}

bool groupsAllowInteraction(const Object& o) {
    auto groups = opacityGroupsUpward(o);
    return groupsAllowInteraction(std::span<const OpacityGroupState* const>(groups));
}

} // namespace engine
