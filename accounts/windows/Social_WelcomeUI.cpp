/*
 * Drives the referral-code entry from waiting for registration to the answer of the server. Waking
 * fills the texts, binds the buttons and shows the entry at once or when the registration callback
 * fires. Submitting sends the code, and the answer leads to either the error text or the reward
 * view. Continue depends on the entry field: text in it means a code still to be sent, an empty
 * field means the window may close.
 */
#include "accounts/windows/Social_WelcomeUI.h"

#include "accounts/ImageDownloader.h"
#include "accounts/Social_ServerAPI.h"
#include "accounts/windows/SocialSaved.h"
#include "accounts/windows/SocialShow.h"
#include "engine/base/TextUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/device/Device.h"
#include "foundation/Localiz.h"

#include <utility>

using social_show::Shown;
using social_show::Text;

void Social_WelcomeWindow::awake() {
    Text(titleText, Localiz::G("social_weclome_ui_title"));
    Text(codeTitleText, Localiz::G("social_weclome_ui_ref_code"));
    if (submitButton) submitButton->SetText(Localiz::G("social_submit"));
    Text(loadingText, Localiz::G("social_weclome_ui_loading"));
    Text(infoText, Localiz::G("social_weclome_ui_info"));
    Text(rewardTitleText, Localiz::G("social_weclome_ui_reward_title"));
    Text(inviteTitleText, Localiz::G("social_weclome_ui_invite"));
    Text(nextRewardTitleText, Localiz::G("social_weclome_ui_next_reward"));
    if (continueButton) continueButton->SetText(Localiz::G("social_continue"));

    if (submitButton) submitButton->OnClick([this] { OnSubmit(); });
    if (continueButton) continueButton->OnClick([this] { OnContinue(); });
    // Typed text is replaced by its capitals, as "ab1" by "AB1". The silent setter keeps the
    // replacement from calling this listener again, and text already in capitals is left alone.
    if (engine::InputField* field = inputField.get())
        field->onValueChanged().add(*this, [field](const std::string& text) {
            std::string upper = engine::text::toUpper(text);
            if (upper != text) field->setTextWithoutNotify(std::move(upper));
        });

    // An id of -1 means the player is not registered yet. With any other id the entry is shown now
    // and the shared callback is left untouched.
    if (social_saved::User().id != -1) {
        RegestrationCallback();
        return;
    }
    // The callback is static and can fire after this window has closed, so it holds a reference to
    // check instead of a bare pointer.
    engine::Ref<Social_WelcomeWindow> self = this;
    Social_ServerAPI::RegestrationCallback = [self] {
        if (Social_WelcomeWindow* window = self.get()) window->RegestrationCallback();
    };
}

// Ends the waiting state; reached from waking or later from the server's callback.
void Social_WelcomeWindow::RegestrationCallback() {
    Shown(loadingImage2, false);
    Shown(codeTitleText, true);
    Shown(inputFieldGo, true);
    Shown(infoText, true);
}

void Social_WelcomeWindow::OnSubmit() {
    Shown(infoText, false);
    // A copy of the text, which lets OnContinue clear the field right after this method returns.
    const std::string code = inputField ? inputField->text() : std::string();
    // An empty code is answered here with an error text and never reaches the server.
    if (code.empty()) {
        Text(errorText, Localiz::G("profile_empty_code"));
        Shown(errorText, true);
        return;
    }
    // Removes the error of an earlier attempt before the new one starts.
    Shown(errorText, false);
    Shown(loadingImage, true);
    Shown(loadingText, true);
    if (Social_ServerAPI* server = social_saved::Server()) {
        // The answer may arrive when the window is already gone; both handlers then do nothing.
        engine::Ref<Social_WelcomeWindow> self = this;
        server->SendRefferralEnter(
            code,
            [self](const std::string& key) {
                if (Social_WelcomeWindow* window = self.get()) window->OnError(key);
            },
            [self](const std::string& name, const std::string& photo, int gender) {
                if (Social_WelcomeWindow* window = self.get()) window->OnSuccess(name, photo, gender);
            },
            this);
    }
}

// Takes a localization key, not a finished text. The entry field stays visible so the player can
// type another code.
void Social_WelcomeWindow::OnError(const std::string& textKey) {
    Shown(loadingImage, false);
    Shown(loadingText, false);
    Text(errorText, Localiz::G(textKey));
    Shown(errorText, true);
}

// Swaps the code entry for the reward view: the registration bonus, the inviting friend, and the
// story bonus as the next reward.
void Social_WelcomeWindow::OnSuccess(const std::string& name, const std::string& photoUrl, int genderCode) {
    Shown(codeTitleText, false);
    Shown(inputFieldGo, false);
    Shown(loadingImage, false);
    Shown(loadingText, false);

    const Social_RewardsData& rewards = social_saved::Rewards();
    Shown(rewardTitleText, true);
    // The element hides itself if the bonus has no diamonds.
    if (reward) reward->Init(rewards.registrationBonus.diamonds);

    // The "_m" text is passed twice, so there are only two wordings for the three gender cases.
    Text(inviteTitleText, Localiz::G_withGenre(genderCode, "social_weclome_ui_invite_w",
                                                  "social_weclome_ui_invite_m", "social_weclome_ui_invite_m"));
    Shown(inviteTitleText, true);
    // Without a photo address the name is inserted into the "profile_player" text; with one it is
    // shown as it is.
    Text(inviteNameText, photoUrl.empty() ? Localiz::G("profile_player", FormatArgs{name}) : name);
    Shown(inviteNameText, true);

    Shown(userImageGo, true);
    Shown(nextRewardTitleText, true);
    Shown(nextRewardGo, true);
    Text(nextRewardDiamondsText, std::to_string(rewards.storyPassBonus.diamonds));
    Text(nextRewardTicketsText, std::to_string(rewards.storyPassBonus.tickets));

    if (ImageDownloader::Instanse) ImageDownloader::Instanse->Load(userImage.get(), photoUrl);
    // Must be empty from here on, because OnContinue would take leftover text for a new code and
    // send it instead of closing.
    if (inputField) inputField->setText("");
}

void Social_WelcomeWindow::OnContinue() {
    // The first press with "ABC" in the field sends it and stays; the next press finds the field
    // empty and closes. Clearing before OnSubmit would turn the code into an empty-code error.
    if (inputField && !inputField->text().empty()) {
        OnSubmit();
        inputField->setText("");
        return;
    }
    // Taken out first: a second tap in the same frame must not run the start-up on twice.
    if (std::function<void()> action = std::exchange(ContinueAction(), {})) action();
    engine().destroy(object());
}

// The shared setup runs first; the policy button is bound only if the template has one.
void Social_WelcomeUI::awake() {
    Social_WelcomeWindow::awake();
    if (policyButton) {
        policyButton->SetText(Localiz::G("social_weclome_ui_policy"));
        policyButton->OnClick([this] { OnReadPrivacyPolicy(); });
    }
}

void Social_WelcomeUI::OnReadPrivacyPolicy() {
    // A refused address is logged by the device; the window has nothing to add.
    (void)engine::Device::instance().openLink(privacyPolicyUrl);
}
