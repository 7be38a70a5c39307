#pragma once
// What the social windows read and change of the saved social record, through the module
// that holds it. Before the module has its record the windows read defaults and change
// nothing.
#include "accounts/SocialData.h"

class Social_API;
class Social_ServerAPI;

namespace social_saved {

// The module's record, or none.
Social_Data* Data();
// The player's social identity (a fresh one without the record).
const Social_UserData& User();
// The reward table (zeros without the record).
const Social_RewardsData& Rewards();
Social_API* API();
Social_ServerAPI* Server();

// "profile_player" with the number as its argument: how a player without a name is shown.
std::string PlayerNumberName(int id);

// Credits the group bonus once: hearts and tickets through the modules bridge, the flag set
// and the save written. False (and nothing credited) when it was credited before.
bool CreditGroupBonus();

} // namespace social_saved
