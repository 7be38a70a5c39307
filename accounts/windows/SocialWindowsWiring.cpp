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
    using engine::Component;
    engine::registerComponent<Social_UIController, Component>("Social_UIController");
    engine::registerComponent<Social_UIElement_Button, Component>("Social_UIElement_Button");
    engine::registerComponent<Social_UIElement_Reward, Component>("Social_UIElement_Reward");
    engine::registerComponent<Social_UIElement_LoadingImage, Component>("Social_UIElement_LoadingImage");
    engine::registerComponent<Social_UIElement_ProfileScaler, Component>("Social_UIElement_ProfileScaler");
    engine::registerComponent<Social_UIElement_TableRow, Component>("Social_UIElement_TableRow");
    engine::registerComponent<Social_ProfileUI_Table, Component>("Social_ProfileUI_Table");
    engine::registerComponent<Social_WelcomeUI_Code, Component>("Social_WelcomeUI_Code");
    engine::registerComponent<Social_WelcomeUI, Component>("Social_WelcomeUI");
    engine::registerComponent<Social_WelcomeUI_Policy, Page>("Social_WelcomeUI_Policy");
    engine::registerComponent<Social_WelcomeUI_ATT_iOS, Page>("Social_WelcomeUI_ATT_iOS");
    engine::registerComponent<Social_GroupUI, Component>("Social_GroupUI");
    engine::registerComponent<Social_InviteUI_RewardInfo, Component>("Social_InviteUI_RewardInfo");
    engine::registerComponent<Social_InviteUI, Component>("Social_InviteUI");
    engine::registerComponent<Social_RewardUI, Component>("Social_RewardUI");
    engine::registerComponent<Social_ProfileReward, Component>("Social_ProfileReward");
    engine::registerComponent<Social_ProfileUI, Component>("Social_ProfileUI");
    engine::registerComponent<SocialWindowsPreview, Component>("SocialWindowsPreview");
    engine::registerComponent<Modules::Helpers::Stars, Component>("Modules.Helpers.Stars");
    engine::registerComponent<Modules::Helpers::LocalizationReview, Component>("Modules.Helpers.LocalizationReview");
}

std::vector<std::string> WireSocialWindows(Social_Module& module, engine::Engine& engine) {
    Social_UIController* controller = engine.findComponent<Social_UIController>();
    if (!controller) return {"Social_Module.uiController"};
    controller->Install(module.uiController);
    return {};
}
