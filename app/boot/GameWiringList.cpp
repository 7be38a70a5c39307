/*
 * Holds the default subsystem list and runs a given list against one GameWiring, which collects
 * the hooks that are then checked.
 */
#include "app/boot/GameWiringList.h"

#include "accounts/AccountsWiring.h"
#include "app/boot/PendingHooks.h"
#include "chat/ChatWiring.h"
#include "economy/EconomyWiring.h"
#include "foundation/OwnDebug.h"
#include "foundation/startup/FoundationWiring.h"
#include "foundation/startup/GameController.h"
#include "home/HomeWiring.h"
#include "reading/ReadingWiring.h"
#include "story/StoryWiring.h"

#include <algorithm>

const std::vector<SubsystemWiring>& GameWiringList() {
    static const std::vector<SubsystemWiring> list = {
        {"foundation", WireFoundation}, {"story", WireStory}, {"accounts", WireAccounts},
        {"economy", WireEconomy},       {"home", WireHome},   {"reading", WireReading},
        {"chat", WireChat},
    };
    return list;
}

std::unique_ptr<GameWiring> WireMainScene(GameController& controller, const std::vector<SubsystemWiring>& list) {
    auto wiring = std::make_unique<GameWiring>(GameServices::Current(), controller);
    // List order is call order, so a subsystem that builds on another must come after it.
    for (const SubsystemWiring& subsystem : list)
        subsystem.wire(*wiring);

    const std::vector<std::string_view>& pending = PendingHooks();
    std::string coming;
    // Taken only after every subsystem has run, since a hook may be filled by a later one.
    const HookList hooks = wiring->hooks();
    for (const HookList::Entry& hook : hooks.entries()) {
        if (hook.set) continue;
        // Unset hooks split two ways: names in PendingHooks are gathered into one warning, such as
        // "A, B" for two of them, and each other name gets its own error.
        if (std::find(pending.begin(), pending.end(), hook.name) != pending.end())
            coming += (coming.empty() ? "" : ", ") + hook.name;
        else
            OwnDebug::LogError("Hook " + hook.name + " is not set (the " + hook.filledBy + " wiring fills it)");
    }
    if (!coming.empty()) OwnDebug::LogWarning("Hooks not set yet, for Parts still to come: " + coming);
    return wiring;
}
