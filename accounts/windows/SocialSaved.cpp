/*
 * Gives the social windows one way to the module's record, reward table and clients. Each call
 * looks the module up afresh, so windows opened before the record exists see it once it arrives.
 * CreditGroupBonus is the one function here that changes the record.
 */
#include "accounts/windows/SocialSaved.h"

#include "accounts/Social_Module.h"
#include "economy/ModuleHelper.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"

namespace social_saved {

Social_Data* Data() {
    Social_Module* module = Social_Module::Instance;
    return module && module->Data ? &*module->Data : nullptr;
}

// Returns a reference to the live record, or to a shared constant default while there is none, so
// it never dangles on a temporary.
const Social_UserData& User() {
    static const Social_UserData none;
    const Social_Data* data = Data();
    return data ? data->userData : none;
}

const Social_RewardsData& Rewards() {
    static const Social_RewardsData none;
    const Social_Data* data = Data();
    return data ? data->rewardData : none;
}

Social_API* API() { return Social_Module::Instance ? Social_Module::Instance->API.get() : nullptr; }

Social_ServerAPI* Server() { return Social_Module::Instance ? Social_Module::Instance->ServerApi() : nullptr; }

std::string PlayerNumberName(int id) { return Localiz::G("profile_player", FormatArgs{id}); }

bool CreditGroupBonus() {
    Social_Data* data = Data();
    // Without a record there is no flag to set, so nothing is credited and the answer is false, as
    // for a repeat.
    if (!data || data->userData.groupBonusAdded) return false;
    // The flag goes first, so that a second answer arriving while this one credits finds it.
    data->userData.groupBonusAdded = true;
    ModuleHelper::AddHardCurrencies(data->rewardData.groupBonus.diamonds, data->rewardData.groupBonus.tickets);
    // Comes last, after both the flag and the credit have been made.
    SLS::Save();
    return true;
}

} // namespace social_saved
