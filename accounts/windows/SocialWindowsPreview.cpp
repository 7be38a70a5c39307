/*
 * Opens the social windows on request through the Social_UIController on the same object. Most
 * calls go through the controller's own Show methods with empty arguments; the tracking and review
 * windows are created directly by template name. OpenRewards fills the reward queue with made-up
 * entries.
 */
#include "accounts/windows/SocialWindowsPreview.h"

#include "accounts/windows/LocalizationReview.h"
#include "accounts/windows/SocialSaved.h"
#include "accounts/windows/Social_UIController.h"
#include "accounts/windows/Social_WelcomeUI_Policy.h"
#include "engine/core/Object.h"

// Looked up on each call; when the object has no controller, each Open method does nothing.
Social_UIController* SocialWindowsPreview::Controller() const { return object().getComponent<Social_UIController>(); }

void SocialWindowsPreview::OpenReferralCode() {
    if (auto* c = Controller()) c->ShowWelcomUICode({});
}
void SocialWindowsPreview::OpenWelcome() {
    if (auto* c = Controller()) c->ShowWelcomUI({});
}
void SocialWindowsPreview::OpenConsent() {
    if (auto* c = Controller()) c->ShowWelcomUIPolicy({});
}
void SocialWindowsPreview::OpenTracking() {
    if (auto* c = Controller()) c->CreateUI<Social_WelcomeUI_ATT_iOS>("Social_WelcomeUI_ATT_iOS");
}
void SocialWindowsPreview::OpenGroup() {
    if (auto* c = Controller()) c->ShowGroupUI({});
}
void SocialWindowsPreview::OpenInvite() {
    if (auto* c = Controller()) c->ShowInviteUI();
}
void SocialWindowsPreview::OpenProfile() {
    if (auto* c = Controller()) c->ShowProfileUI();
}

void SocialWindowsPreview::OpenRewards() {
    Social_UIController* c = Controller();
    if (!c) return;
    const Social_RewardsData& table = social_saved::Rewards();
    // Pairs each reward type with an amount from the table and a gender for the friend. The group
    // bonus also stands in for the competition and compensation kinds. Without a saved record the
    // amounts are zero, but all seven rewards are still shown.
    const struct {
        const char* type;
        Social_RewardData data;
        const char* gender;
    } kinds[] = {{"referral_registration", table.registrationBonus, "female"},
                 {"referral_pass_storie", table.storyPassBonus, "male"},
                 {"referral_first_buy", table.firstBuyBonus, "female"},
                 {"referral_pass_storie_self", table.storyPassBonus, ""},
                 {"referral_registration_self", table.registrationBonus, ""},
                 {"competition_reward", table.groupBonus, ""},
                 {"compensation", table.groupBonus, ""}};
    std::vector<ReciveRewardData> rewards;
    int id = 0;
    for (const auto& kind : kinds) {
        ReciveRewardData reward;
        // Ids run from 1 to 7 in the order of the table above, so each reward in the queue has its
        // own.
        reward.id = ++id;
        reward.rewardType = kind.type;
        reward.data = kind.data;
        // The same sample friend is used throughout; only the gender varies.
        reward.referralData = Social_ReferralsData(1024, "", "", "", kind.gender, false, false);
        rewards.push_back(reward);
    }
    c->ShowRewards(rewards);
}

void SocialWindowsPreview::OpenReview() {
    if (auto* c = Controller())
        if (auto* review = c->CreateUI<Modules::Helpers::LocalizationReview>("LocalizationReview"))
            review->Init("preview", 1);
}
