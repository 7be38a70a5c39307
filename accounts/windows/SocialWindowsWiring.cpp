#include "accounts/windows/SocialWindowsWiring.h"

#include "accounts/Social_Module.h"
#include "accounts/windows/LocalizationReview.h"
#include "accounts/windows/Social_GroupUI.h"
#include "accounts/windows/Social_InviteUI.h"
#include "accounts/windows/Social_ProfileUI.h"
#include "accounts/windows/Social_RewardUI.h"
#include "accounts/windows/SocialWindowsPreview.h"
#include "accounts/windows/Social_UIController.h"
#include "accounts/windows/Social_WelcomeUI.h"
#include "accounts/windows/Social_WelcomeUI_Policy.h"
#include "engine/core/Engine.h"

void RegisterSocialWindowTypes() {
    // The window types register beside their classes; this unit includes their headers, and
    // the call keeps them in the link.
}

std::vector<std::string> WireSocialWindows(Social_Module& module, engine::Engine& engine) {
    Social_UIController* controller = engine.findComponent<Social_UIController>();
    if (!controller) return {"Social_Module.uiController"};
    controller->Install(module.uiController);
    return {};
}
