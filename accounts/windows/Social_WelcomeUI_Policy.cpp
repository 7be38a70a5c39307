/*
 * Fills and answers the consent window and the tracking explanation. Waking sets the texts and
 * binds the buttons that exist; Continue then runs the stored action and destroys the window,
 * while quitting ends the game.
 */
#include "accounts/windows/Social_WelcomeUI_Policy.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/device/Device.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"

#include <utility>

namespace {

// Skips a text element that is not set, which is what lets a template leave some out.
void SetText(const engine::Ref<engine::TextElement>& t, const std::string& key) {
    if (t) t->setText(Localiz::G(key));
}

} // namespace

void Social_WelcomeUI_Policy::awake() {
    BaseUnit::awake();
    SetText(titleText, "social_weclome_ui_title");
    SetText(urlPolicyText, "social_weclome_ui_url_policy_text");
    SetText(urlTermsText, "social_weclome_ui_url_terms_text");
    SetText(bodyText, "social_weclome_ui_policy");
    if (continueButton) {
        continueButton->SetText(Localiz::G("social_continue"));
        continueButton->OnClick([this] { OnContinue(); });
    }
    if (quitButton) {
        quitButton->SetText(Localiz::G("AskWindowNoButton"));
        quitButton->OnClick([this] { OnExit(); });
    }
}

// Shows a panel inside the game; no browser is opened.
void Social_WelcomeUI_Policy::OnReadUseTerms() {
    if (useTermPanel) useTermPanel->setActive(true);
}

void Social_WelcomeUI_Policy::OnReadPrivacyPolicy() {
    if (privacyPanel) privacyPanel->setActive(true);
}

void Social_WelcomeUI_Policy::OnContinue() {
    // Emptied before it runs, so a second press in the same frame finds nothing to run. The local
    // copy also keeps the action alive if it affects this window.
    if (auto action = std::exchange(policyAcceptCallback, {})) action();
    engine().destroy(object());
}

void Social_WelcomeUI_Policy::OnExit() {
    OwnDebug::Log("quit");
    engine::Device::instance().quit();
}

void Social_WelcomeUI_ATT_iOS::awake() {
    BaseUnit::awake();
    SetText(titleText, "social_weclome_ui_att_ios_title");
    SetText(attText, "social_weclome_ui_att_ios_text");
    if (continueButton) {
        continueButton->SetText(Localiz::G("social_continue"));
        continueButton->OnClick([this] { OnContinue(); });
    }
}

void Social_WelcomeUI_ATT_iOS::OnContinue() {
    // Taken out first for the same reason as in the consent window: the action runs at most once.
    if (auto action = std::exchange(continueCallback, {})) action();
    engine().destroy(object());
}
