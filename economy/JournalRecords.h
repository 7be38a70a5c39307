#pragma once
// The three saved journals of the economy, kept in the player statistics oldest first and
// never trimmed: counted advert views, opened offers and products taken from the store.
#include "economy/InAppData.h"
#include "economy/OfferType.h"
#include "engine/base/DateTime.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// One view of a rewarded-ad pack: counted, or refused because it came past the pack's
// daily limit or within its cool-down. Made from a pack, it is also the calculator of that
// pack's limits over the saved journal (AdJournal.cpp), which it reads afresh at each call
// and in which only counted views count; placeID, date and refused are saved.
struct AdJournal {
    std::string placeID; // market id of the pack
    engine::DateTime date;
    bool refused = false;

    std::optional<InAppData> inAppData;
    int intervalInSeconds = 0;
    int timesADay = 0;
    int days = 0;

    AdJournal() = default;
    AdJournal(std::string placeID, engine::DateTime date) : placeID(std::move(placeID)), date(date) {}
    explicit AdJournal(const InAppData& inAppData);
    // The calculator of the pack that is also the record of a view at `date`.
    AdJournal(const InAppData& inAppData, engine::DateTime date);

    // Counted views of this pack dated today (game clock).
    int GetCountTodayViewedAds() const;
    // The day of the cycle reached, 1 to days; 0 before the first counted day of a cycle.
    int GetCalculatedDays() const;
    int GetcountTotalAdsViewed() const;
    // Whole seconds until the next view counts; 0 or less: a view counts now.
    int GetTimeLeft() const;
    std::optional<AdJournal> GetLastRecord() const;
    std::vector<AdJournal> GetAllRecordsForThisPack() const;
    std::vector<AdJournal> GetAdsListForThisDay() const;
    // The pack's records cut into runs of the same calendar day.
    std::vector<std::vector<AdJournal>> GetSortedAllRecords() const;
    // The runs that end today or hold at least timesADay records.
    std::vector<std::vector<AdJournal>> SelectOnlyCountedRecords() const;
    int GetCountCurrentDayNumber() const;
    bool GetStateForOffers(int minCount, int minSpan) const;

    template <class V> void Fields(V& v) {
        v("placeID", placeID);
        v("date", date);
        v("refused", refused);
    }
};

// One opened offer; purchaseDateTime stays at the minimal value while not bought. An
// offer is active from its opening until its duration has passed or it is bought. The
// statics read and write the saved list (OfferJournal.cpp).
struct OfferJournal {
    OfferType offerType = OfferType::None;
    engine::DateTime acctivationDateTime;
    engine::DateTime purchaseDateTime;
    int durationInseconds = 0;
    int purchasesCountAtActivationTime = 0;

    OfferJournal() = default;
    // Counts the shopping records now; opened now when the activation is left minimal.
    OfferJournal(OfferType offer, int durationInseconds, engine::DateTime acctivationDateTime = {});

    bool IsBought() const { return !purchaseDateTime.isMinValue(); }
    // Not bought and its duration not yet over at `now`.
    bool IsActiveAt(engine::DateTime now) const;
    // Whole seconds from `now` to its end, truncated, not below 0.
    int TimeLeftAt(engine::DateTime now) const;

    // The saved list; none without a save.
    static std::vector<OfferJournal>* offerJournalList();
    // The active entries, in list order.
    static std::vector<OfferJournal> GetAllActiveOffers();
    static std::vector<OfferJournal> GetAllActiveOffers(std::span<const OfferJournal> list, engine::DateTime now);
    static std::optional<OfferJournal> GetLastOffer(OfferType ofer);
    static std::optional<OfferJournal> GetLastOffer(const InAppData& inAppData);
    static std::optional<OfferJournal> GetLastOffer(const std::string& offerTypeString);
    static std::optional<OfferJournal> GetFirstOffer(OfferType ofer);
    // The time left of the kind's last entry; 0 when there is none.
    static int GetTimeLeft(OfferType ofer);
    // Opens the offer now for its duration (OfferController::GetOfferDurationInSecond) and saves.
    static void SetIntoList(OfferType ofer);
    // Stamps the purchase on the last entry of the product's kind, reports the entry to
    // analytics and saves; nothing when the kind has no entry.
    static void SetCurrentPurchaseDateTime(const InAppData& inAppData);

    template <class V> void Fields(V& v) {
        v("offerType", offerType);
        v("acctivationDateTime", acctivationDateTime);
        v("purchaseDateTime", purchaseDateTime);
        v("durationInseconds", durationInseconds);
        v("purchasesCountAtActivationTime", purchasesCountAtActivationTime);
    }
};

// One product taken from the store (bought or earned by adverts).
struct ShoppingJournal {
    std::optional<InAppData> inAppData;
    engine::DateTime dateTime;
    // The store's id of the payment that bought it; empty for a pack earned by adverts.
    std::string transactionId;

    ShoppingJournal() = default;
    // Stamped with the game clock.
    explicit ShoppingJournal(const InAppData& inAppData);

    // The saved list (empty without a save); setting it replaces the list and saves.
    static std::vector<ShoppingJournal> ShoppingsList();
    static void SetShoppingsList(std::vector<ShoppingJournal> list);
    // Journals one taken product (not saved here) and thanks the player.
    static void AddIntoShoppingJournalList(const InAppData& inAppData, const std::string& transactionId = {});
    // Whether a payment with this id has been credited already.
    static bool IsJournalled(const std::string& transactionId);

    template <class V> void Fields(V& v) {
        v("inAppData", inAppData);
        v("dateTime", dateTime);
        v("transactionId", transactionId);
    }
};
