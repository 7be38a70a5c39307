/*
 * Shows the group invitation as one window with three looks: invitation, waiting and answer. awake
 * fills the texts, binds the buttons and hooks two triggers, the receiver's group message and the
 * device's focus change. OnJoin switches to waiting and starts the sign-in, whose own result is
 * ignored. A focus change runs OnCheck, and both routes end in Callback, which either credits the
 * bonus or brings the invitation back with an error.
 */
#include "accounts/windows/Social_GroupUI.h"

#include "accounts/Social_API.h"
#include "accounts/Social_Module.h"
#include "accounts/windows/SocialSaved.h"
#include "accounts/windows/SocialShow.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "foundation/Localiz.h"

#include <utility>

using social_show::Shown;
using social_show::Text;

void Social_GroupUI::awake() {
    Text(titleText, Localiz::G("social_free_diamonds"));
    Text(rewardText, Localiz::G("social_group_ui_reward"));
    Text(mainText, Localiz::G("social_group_ui_main"));
    Text(loadingText, Localiz::G("social_group_ui_loading"));
    Text(errorText, Localiz::G("social_group_ui_error"));
    if (joinButton) {
        joinButton->SetText(Localiz::G("social_join"));
        joinButton->OnClick([this] { OnJoin(); });
    }
    if (laterButton) {
        laterButton->SetText(Localiz::G("social_later"));
        laterButton->OnClick([this] { Close(); });
    }
    if (middleButton) {
        middleButton->SetText(Localiz::G("social_later"));
        middleButton->OnClick([this] { Close(); });
    }
    if (reward) reward->Init(social_saved::Rewards().groupBonus.diamonds);
    if (Social_Module* module = Social_Module::Instance)
        if (Social_Receiver* receiver = module->Receiver())
            receiver->groupInfoCallback.add(*this, [this](bool isMember) { Callback(isMember); });
    // The listener and the check's answer may run once the window is gone, so they hold a Ref and
    // test it before each use.
    engine::Ref<Social_GroupUI> self = this;
    focusListener_ = engine::Device::instance().addFocusListener([self](bool) {
        if (Social_GroupUI* window = self.get()) window->OnCheck();
    });
}

// The device would go on calling the listener after the window has gone, so it is taken off by the
// id awake kept.
void Social_GroupUI::onDestroy() { engine::Device::instance().removeFocusListener(focusListener_); }

void Social_GroupUI::OnJoin() {
    Shown(mainText, false);
    Shown(reward, false);
    Shown(joinButton, false);
    Shown(laterButton, false);
    Shown(errorText, false);
    Shown(loadingImage, true);
    Shown(loadingText, true);
    Shown(middleButton, true);
    if (Social_API* api = social_saved::API()) api->Auth([](const Social_TempSocialApiData&) {});
}

void Social_GroupUI::OnCheck() {
    Social_API* api = social_saved::API();
    if (!api) return;
    engine::Ref<Social_GroupUI> self = this;
    api->CheckGroup([self](bool isMember) {
        if (Social_GroupUI* window = self.get()) window->Callback(isMember);
    });
}

void Social_GroupUI::Callback(bool isMember) {
    Shown(mainText, false);
    Shown(loadingImage, false);
    Shown(loadingText, false);
    if (isMember) {
        Shown(laterButton, false);
        Shown(errorText, false);
        Shown(rewardText, true);
        Shown(reward, true);
        if (reward) reward->Init(social_saved::Rewards().groupBonus.diamonds);
        // Only the label changes here: the button keeps the click bound in awake, so Continue also
        // goes through Close.
        if (middleButton) middleButton->SetText(Localiz::G("social_continue"));
        // A second positive answer (a late message after the bonus) credits nothing more.
        social_saved::CreditGroupBonus();
        return;
    }
    // Back to the first state, with the reason.
    Shown(errorText, true);
    Shown(middleButton, false);
    Shown(joinButton, true);
    Shown(laterButton, true);
}

void Social_GroupUI::Close() {
    // onClose is emptied before it is called, so a second Close finds nothing to run. It runs
    // ahead of destroy, while the window still exists.
    if (auto action = std::exchange(onClose, {})) action();
    engine().destroy(object());
}
