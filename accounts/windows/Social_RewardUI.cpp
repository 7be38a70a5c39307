/*
 * Shows one received reward and pays it out when the player takes it. Init keeps the reward and
 * the follow-up action, fills the amounts, and lets SetTexts choose between two layouts by the
 * reward type. Nothing is credited until OnTake, which adds the currencies, reports the reward's
 * id to the server, runs the action and destroys the window. Init has to come before the tap,
 * since OnTake pays from the stored copy.
 */
#include "accounts/windows/Social_RewardUI.h"

#include "accounts/ImageDownloader.h"
#include "accounts/Social_ServerAPI.h"
#include "accounts/windows/SocialSaved.h"
#include "accounts/windows/SocialShow.h"
#include "economy/ModuleHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutScheduler.h"
#include "foundation/Localiz.h"

#include <utility>

using social_show::Shown;
using social_show::Text;

namespace {

// Localization keys for the three text lines about a friend; the first line has one form for each
// gender.
struct FriendTexts {
    const char* feminine;
    const char* masculine;
    const char* part2; // "" is set as it stands
    const char* part3;
};

// Gives the texts for rewards earned through a friend, or null for other types, which SetTexts
// handles itself. The entries are static, so the pointer stays valid.
const FriendTexts* FriendReward(const std::string& type) {
    static const FriendTexts registration{"social_reward_ui_reg1_w", "social_reward_ui_reg1_m",
                                          "social_reward_ui_text2", "social_reward_ui_text3"};
    static const FriendTexts storyPass{"social_reward_ui_story_pass_w", "social_reward_ui_story_pass_m",
                                       "social_reward_ui_text2", "social_reward_ui_text4"};
    static const FriendTexts firstBuy{"social_reward_ui_first_buy_w", "social_reward_ui_first_buy_m", "",
                                      "social_reward_ui_text4"};
    if (type == "referral_registration") return &registration;
    if (type == "referral_pass_storie") return &storyPass;
    if (type == "referral_first_buy") return &firstBuy;
    return nullptr;
}

} // namespace

void Social_RewardUI::awake() {
    Text(takeButtonText, Localiz::G("social_continue"));
    if (takeButton) takeButton->onClick().add(*this, [this] { OnTake(); });
}

void Social_RewardUI::Init(const ReciveRewardData& reward, std::function<void()> takeAction) {
    // A copy is kept because SetTexts and the later tap read it after the caller's reward may be
    // gone.
    rewardData = reward;
    onTake = std::move(takeAction);
    // Both elements of a pair get the same amount, whatever the type, so the figures are right in
    // either layout.
    for (const auto* element : {&reward_T, &reward_T2})
        if (*element) (*element)->Init(reward.data.tickets);
    for (const auto* element : {&reward_D, &reward_D2})
        if (*element) (*element)->Init(reward.data.diamonds);
    // The routine waits a frame before it measures, so the texts set on the next line are already
    // in place by then.
    startRoutine(FitRewards());
    SetTexts();
}

engine::Routine Social_RewardUI::FitRewards() {
    co_await engine::nextFrame();
    // The element may be missing from the template or gone after the wait.
    if (!reward_D) co_return;
    if (engine::Object* row = reward_D->object().parent()) engine::rebuildLayoutNow(*row);
}

void Social_RewardUI::SetTexts() {
    // A reward without a type is read as "", which matches no case below: it gets the general
    // layout and title, and its main texts are left unchanged.
    const std::string type = rewardData.rewardType.value_or("");
    const bool competition = type == "competition_reward";
    if (competition || type == "compensation") {
        Shown(RewardGO, false);
        Shown(CompGO, true);
        for (const auto* part : {&mainTextPart1, &mainTextPart2, &mainTextPart3}) Shown(*part, false);
        Shown(imageGO, false);
        Shown(mainTextPart4, true);
        Shown(mainTextPart5, true);
        Text(titleText, Localiz::G(competition ? "social_reward_ui_compensation_reward_title"
                                               : "social_reward_ui_compensation_title"));
        Text(mainTextPart4, Localiz::G(competition ? "social_reward_ui_compensation_text"
                                                   : "social_reward_ui_competition_reward_text"));
        Text(mainTextPart5, Localiz::G(competition ? "social_reward_ui_compensation_text_1"
                                                   : "social_reward_ui_competition_reward_text_2"));
        // These two types are complete here and must not reach the general layout, which would
        // switch the same blocks back.
        return;
    }
    Text(rewardTitleText, Localiz::G("social_group_ui_reward"));
    Text(titleText, Localiz::G("social_reward_ui_compensation_reward_title"));
    Shown(RewardGO, true);
    Shown(CompGO, false);
    // All three lines and the picture are switched on first; the cases below hide what they do not
    // use.
    for (const auto* part : {&mainTextPart1, &mainTextPart2, &mainTextPart3}) Shown(*part, true);
    Shown(mainTextPart4, false);
    Shown(mainTextPart5, false);
    Shown(imageGO, true);

    if (const FriendTexts* texts = FriendReward(type)) {
        const Social_ReferralsData& friendData = rewardData.referralData;
        const bool noPhoto = friendData.photo.empty();
        // The feminine form needs both a photo and the gender "female". A friend with a photo
        // named Ann Lee gets it with "Ann Lee"; the same friend without a photo gets the masculine
        // form with the player number name.
        const char* key = !noPhoto && friendData.gender == "female" ? texts->feminine : texts->masculine;
        const std::string name = noPhoto ? social_saved::PlayerNumberName(friendData.id)
                                         : friendData.first_name + " " + friendData.last_name;
        Text(mainTextPart1, Localiz::G(key, FormatArgs{name}));
        // The first-purchase entry has "" here, so the line is cleared without a lookup.
        Text(mainTextPart2, *texts->part2 ? Localiz::G(texts->part2) : std::string());
        Text(mainTextPart3, Localiz::G(texts->part3));
        if (ImageDownloader::Instanse) ImageDownloader::Instanse->Load(image.get(), friendData.photo);
    } else if (type == "referral_pass_storie_self") {
        Text(mainTextPart1, Localiz::G("social_reward_ui_text5"));
        Text(mainTextPart2, Localiz::G("social_reward_ui_text6"));
        // This type has two lines only, and a reward for the player's own step has no friend to
        // picture.
        Shown(mainTextPart3, false);
        Shown(imageGO, false);
    } else if (type == "referral_registration_self") {
        Text(mainTextPart1, Localiz::G("social_reward_ui_text7"));
        Text(mainTextPart2, Localiz::G("social_reward_ui_text6"));
        Text(mainTextPart3, Localiz::G("social_reward_ui_text8"));
        Shown(imageGO, false);
    }
}

void Social_RewardUI::OnTake() {
    // A second tap before the window has gone (it goes at the end of the frame) takes nothing.
    if (taken_) return;
    // Set before anything is paid, so a call arriving during the steps below also stops at the
    // check above.
    taken_ = true;
    ModuleHelper::AddHardCurrencies(rewardData.data.diamonds, rewardData.data.tickets);
    // The currencies are added without waiting for the server; with no server object the player is
    // still paid, but the receipt is not sent.
    if (Social_ServerAPI* server = social_saved::Server()) server->SendRewardReceive({rewardData.id});
    // onTake is emptied before it runs, so the action is called at most once, and while the window
    // still exists.
    if (auto action = std::exchange(onTake, {})) action();
    engine().destroy(object());
}
