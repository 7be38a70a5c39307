#pragma once
// The social module's saved record: platform switches, the reward table, the player's
// social identity and referral state. Part of the player save.
// `Social_UserData::token` is a server-issued secret: it is saved where it is, but never
// written to the log.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Social_RewardData {
    int diamonds = 0; // credited as hearts
    int tickets = 0;
    int tokens = 0;

    template <class V> void Fields(V& v) {
        v("diamonds", diamonds);
        v("tickets", tickets);
        v("tokens", tokens);
    }
};

struct Social_RewardsData {
    Social_RewardData registrationBonus;
    Social_RewardData storyPassBonus;
    Social_RewardData firstBuyBonus;
    Social_RewardData groupBonus;

    template <class V> void Fields(V& v) {
        v("registrationBonus", registrationBonus);
        v("storyPassBonus", storyPassBonus);
        v("firstBuyBonus", firstBuyBonus);
        v("groupBonus", groupBonus);
    }
};

// One friend who registered with the player's referral code.
struct Social_ReferralsData {
    int id = -1;
    std::string first_name;
    std::string last_name;
    std::string photo;
    std::string gender; // "female" selects the feminine texts
    bool storyPassed = false;
    bool firstPurchaseMade = false;

    template <class V> void Fields(V& v) {
        v("id", id);
        v("first_name", first_name);
        v("last_name", last_name);
        v("photo", photo);
        v("gender", gender);
        v("storyPassed", storyPassed);
        v("firstPurchaseMade", firstPurchaseMade);
    }
};

struct Social_UserData {
    int id = -1;
    int subId = -1;
    std::string referralCode;
    std::string token; // secret: never logged
    bool referralRegistered = false;
    int64_t socialId = 0;
    std::string firstName;
    std::string lastName;
    std::string photo;
    int storiesPass = 0;
    int chaptersPass = 0;
    bool authorized = false;
    bool vipActivated = false;
    bool groupBonusAdded = false;
    bool playerHasSeenInviteWindow = false;
    bool oldPlayer = false;
    std::vector<Social_ReferralsData> referralsData;

    template <class V> void Fields(V& v) {
        v("id", id);
        v("subId", subId);
        v("referralCode", referralCode);
        v("token", token);
        v("referralRegistered", referralRegistered);
        v("socialId", socialId);
        v("firstName", firstName);
        v("lastName", lastName);
        v("photo", photo);
        v("storiesPass", storiesPass);
        v("chaptersPass", chaptersPass);
        v("authorized", authorized);
        v("vipActivated", vipActivated);
        v("groupBonusAdded", groupBonusAdded);
        v("playerHasSeenInviteWindow", playerHasSeenInviteWindow);
        v("oldPlayer", oldPlayer);
        v("referralsData", referralsData);
    }
};

struct Social_Data {
    bool iosEnabled = false;
    bool androidEnabled = false;
    Social_RewardsData rewardData; // note: "rewardsData" in the catalogue, "rewardData" here
    Social_UserData userData;
    bool firstEntryMade = false;
    bool firstPurchaseMade = false;

    template <class V> void Fields(V& v) {
        v("iosEnabled", iosEnabled);
        v("androidEnabled", androidEnabled);
        v("rewardData", rewardData);
        v("userData", userData);
        v("firstEntryMade", firstEntryMade);
        v("firstPurchaseMade", firstPurchaseMade);
    }
};

// One reward to show and take; not saved.
struct ReciveRewardData {
    int id = 0;                           // reported back when the reward is taken
    std::optional<std::string> rewardType; // none until a kind is given
    Social_RewardData data;
    Social_ReferralsData referralData{0, "", "", "", "", false, false};
};
