/*
 * Answers the language, recent-book and VIP queries from a hook when one is set, and otherwise
 * from the localisation or the save system.
 */
#include "story/StoryContentLinks.h"

#include "foundation/LocalizController.h"
#include "foundation/SaveLoadSystem.h"

std::string StoryContentLinks::CurrentLanguageTag() const {
    return currentLanguageTag ? currentLanguageTag() : LocalizController::CurrentLanguageTag();
}

std::string StoryContentLinks::CurrentLanguageName() const {
    return currentLanguageName ? currentLanguageName()
                               : LocalizController::LanguageName(LocalizController::CurrentLanguage);
}

std::vector<std::string> StoryContentLinks::RecentBookIds() const {
    // A set hook decides alone, so an empty list from it does not fall back to the save.
    if (recentBookIds) return recentBookIds();
    if (auto* sls = SLS::Instance()) return sls->GetRecentBookIds();
    return {};
}

bool StoryContentLinks::VipState() const {
    if (vipState) return vipState();
    // Without a save record the answer is false.
    const auto* data = SLS::Data();
    return data && data->VIPSubscriptionState;
}

StoryContentLinks& StoryContentLinks::Current() {
    static StoryContentLinks links;
    return links;
}
