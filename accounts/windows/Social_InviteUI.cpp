/*
 * Runs the invite window and the small panel that takes its place after a share. awake sets the
 * texts, shows tickets and diamonds for three bonuses from the saved rewards, and listens for the
 * receiver's share message. The code itself is not set there: Init or Setup has to be called for
 * it to appear. Share only starts the sending; the window changes when the message reaches
 * Callback.
 */
#include "accounts/windows/Social_InviteUI.h"

#include "accounts/Social_API.h"
#include "accounts/Social_Module.h"
#include "accounts/windows/SocialSaved.h"
#include "accounts/windows/SocialShow.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/device/Device.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Localiz.h"

using social_show::Text;

void Social_InviteUI_RewardInfo::awake() {
    Text(titleTiex, Localiz::G("social_free_diamonds"));
    Text(mainTiex, Localiz::G("social_invite_info_ui_text"));
    if (continueButton) {
        continueButton->SetText(Localiz::G("social_continue"));
        continueButton->OnClick([this] { OnContinue(); });
    }
}

void Social_InviteUI_RewardInfo::OnContinue() { engine().destroy(object()); }

void Social_InviteUI::awake() {
    Text(titleText, Localiz::G("social_free_diamonds"));
    Text(mainText1, Localiz::G("social_invite_ui_text_1"));
    Text(mainText2, Localiz::G("social_invite_ui_text_2"));
    Text(mainText3, Localiz::G("social_invite_ui_text_3"));
    Text(codeTitleText, Localiz::G("social_invite_ui_code_title"));
    if (copyButton) copyButton->SetText(Localiz::G("social_copy"));
    if (shareButton) shareButton->SetText(Localiz::G("social_share"));
    if (laterButton) laterButton->SetText(Localiz::G("social_later"));

    const Social_RewardsData& rewards = social_saved::Rewards();
    // An element missing from the template is skipped, so a layout may leave out a reward.
    const auto show = [](const engine::Ref<Social_UIElement_Reward>& element, int count) {
        if (element) element->Init(count);
    };
    show(reward1_t, rewards.registrationBonus.tickets);
    show(reward1_d, rewards.registrationBonus.diamonds);
    show(reward2_t, rewards.storyPassBonus.tickets);
    show(reward2_d, rewards.storyPassBonus.diamonds);
    show(reward3_t, rewards.firstBuyBonus.tickets);
    show(reward3_d, rewards.firstBuyBonus.diamonds);

    if (copyButton) copyButton->OnClick([this] { OnCopy(); });
    if (shareButton) shareButton->OnClick([this] { Share(); });
    if (laterButton) laterButton->OnClick([this] { OnLater(); });
    if (Social_Module* module = Social_Module::Instance)
        if (Social_Receiver* receiver = module->Receiver())
            receiver->shareCallback.add(*this, [this] { Callback(); });
}

void Social_InviteUI::Init() { Setup(social_saved::User().referralCode); }

void Social_InviteUI::Setup(const std::string& code) { Text(codeText, code); }

void Social_InviteUI::OnCopy() {
    // Copies the code as displayed, so a code given through Setup is the one copied, while Share
    // sends the saved one.
    if (codeText) engine::Device::instance().setClipboardText(codeText->text());
}

void Social_InviteUI::Share() {
    if (Social_API* api = social_saved::API()) api->SendReferralCode(social_saved::User().referralCode);
}

void Social_InviteUI::OnLater() { engine().destroy(object()); }

void Social_InviteUI::Callback() {
    // A destroyed window stays until the end of the frame, so a second share message could still
    // arrive here and open another panel.
    if (object().isPendingDestroy()) return; // one panel for one window
    if (rewardInfo) {
        // The copy is placed under the window's parent, not the window itself, so it survives the
        // destroy below.
        engine::Object& panel = engine::instantiate(rewardInfo->object(), object().parent());
        engine::RectTransform rect(panel);
        // Rotation, position and offsets are zeroed so that the template's own placement does not
        // carry over to the copy.
        panel.setRotationZ(0);
        rect.setLocalPosition({0, 0});
        rect.setOffsetMin({0, 0});
        rect.setOffsetMax({0, 0});
        // The template is kept switched off, and the copy has to be switched on to be seen.
        panel.setActive(true);
    }
    engine().destroy(object());
}
