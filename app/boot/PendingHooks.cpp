#include "app/boot/PendingHooks.h"

const std::vector<std::string_view>& PendingHooks() {
    static const std::vector<std::string_view> hooks = {
        // The social windows controller.
        "Social_Module.uiController.ShowWelcomUICode",
        "Social_Module.uiController.ShowWelcomUIPolicy",
        "Social_Module.uiController.ShowGroupUI",
        "Social_Module.uiController.ShowInviteUI",
        "Social_Module.uiController.ShowRewards",
        "Social_Module.uiController.UpdateProfile",
        // The chat mode's authoring side.
        "ModuleC.becomeAuthor",
        "ModuleC.initMyStoriesPage",
        "ModuleC.initConstuctor",
    };
    return hooks;
}
