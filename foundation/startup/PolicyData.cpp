/*
 * Wires the two link buttons when the component is enabled and clears their click handlers when it
 * is disabled, so showing the pop-up repeatedly does not stack up handlers. Button refs and
 * addresses, once filled, are kept for the next enabling.
 */
#include "foundation/startup/PolicyData.h"

#include "engine/core/Object.h"
#include "engine/ui/TextElement.h"
#include "foundation/Localiz.h"
#include "foundation/startup/GameServices.h"

engine::Button* PolicyData::FindButton(const char* name) const {
    for (engine::Button* button : object().getComponentsInChildren<engine::Button>(true))
        if (button->object().name() == name) return button;
    return nullptr;
}

void PolicyData::SetCaption(engine::Button* button, const std::string& text) {
    if (!button) return;
    if (engine::TextElement* caption = button->object().getComponentInChildren<engine::TextElement>(true))
        caption->setText(text);
}

void PolicyData::onEnable() {
    // One empty ref is enough to look up both buttons by name. A name that is not found gives
    // null, which the steps below pass over.
    if (!useTerm || !policy) {
        useTerm = FindButton(UseTermButtonName);
        policy = FindButton(PrivatePolicyButtonName);
    }
    if (useTermsUrl.empty()) useTermsUrl = GameServices::Config().termsOfUseUrl;
    if (privacyPolicyUrl.empty()) privacyPolicyUrl = GameServices::Config().privacyPolicyUrl;
    // The handlers read the address at the click, so a change made after enabling still takes
    // effect.
    if (engine::Button* terms = useTerm.get())
        terms->onClick().add(*this, [this] { GameServices::OpenUrl(useTermsUrl); });
    if (engine::Button* privacy = policy.get())
        privacy->onClick().add(*this, [this] { GameServices::OpenUrl(privacyPolicyUrl); });
    SetCaption(policy.get(), Localiz::G("social_weclome_ui_url_policy_text"));
    SetCaption(useTerm.get(), Localiz::G("social_weclome_ui_url_terms_text"));
}

void PolicyData::onDisable() {
    if (engine::Button* terms = useTerm.get()) terms->onClick().removeAll();
    if (engine::Button* privacy = policy.get()) privacy->onClick().removeAll();
}
