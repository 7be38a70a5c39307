#pragma once
// The whole player state, saved as one JSON text under the stored setting "Data" and
// mirrored to the cloud. Parts are absent until a new player's state or a load repair
// creates them; `cardsCollection` exists from the start.
#include "accounts/SocialData.h"
#include "chat/ChatSaveData.h"
#include "economy/CardsDataCollection.h"
#include "economy/HardOffersData.h"
#include "foundation/BookLoadData.h"
#include "foundation/ChapterAnalyticsData.h"
#include "foundation/SaveRecords.h"
#include "story/BookOfferSaveData.h"

#include <optional>
#include <string>
#include <vector>

struct SaveLoadData {
    bool VIPSubscriptionState = false;
    std::string IsTutorialActive; // id of the book whose tutorial runs; "" when none
    std::optional<SettingsData> Settings;
    std::optional<CurrenciesData> Currencies;
    bool IsActiveChapter = false;
    std::optional<ChapterAnalyticsData> ChapterAnalytics;
    std::optional<UserStats> Stats;
    std::vector<BookLoadData> Books;
    std::vector<std::string> RecentBooks; // most recently opened first
    std::optional<BOfferSLData> OffersData;
    std::optional<HardOffers_Data> HOM_Data;
    std::optional<::Social_Data> Social_Data;
    std::optional<ChatStories::Data> CM_Data;
    std::vector<SavedPremiumChoiceData> PremiumChoicesData;
    int64_t TimeSave = 0; // game-clock Unix seconds of the last save made after the cloud load ended
    CardsDataCollection cardsCollection;
    int LevelUp = 0;
    std::optional<::BaseResourceFlow> BaseResourceFlow;

    // Starts the chapter's counters afresh (a chapter restart).
    void RestartChapter() { BaseResourceFlow = ::BaseResourceFlow(); }

    template <class V> void Fields(V& v) {
        v("VIPSubscriptionState", VIPSubscriptionState);
        v("IsTutorialActive", IsTutorialActive);
        v("Settings", Settings);
        v("Currencies", Currencies);
        v("IsActiveChapter", IsActiveChapter);
        v("ChapterAnalytics", ChapterAnalytics);
        v("Stats", Stats);
        v("Books", Books);
        v("RecentBooks", RecentBooks);
        v("OffersData", OffersData);
        v("HOM_Data", HOM_Data);
        v("Social_Data", Social_Data);
        v("CM_Data", CM_Data);
        v("PremiumChoicesData", PremiumChoicesData);
        v("TimeSave", TimeSave);
        v("cardsCollection", cardsCollection);
        v("LevelUp", LevelUp);
        v("BaseResourceFlow", BaseResourceFlow);
    }
};
