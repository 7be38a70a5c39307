#pragma once
// The three saved journals of the economy, kept in the player statistics oldest first and
// never trimmed: counted advert views, opened offers and products taken from the store.
#include "economy/InAppData.h"
#include "economy/OfferType.h"
#include "engine/base/DateTime.h"

#include <optional>
#include <string>

// One counted view of a rewarded-ad pack.
struct AdJournal {
    std::string placeID; // market id of the pack
    engine::DateTime date;

    template <class V> void Fields(V& v) {
        v("placeID", placeID);
        v("date", date);
    }
};

// One opened offer; purchaseDateTime stays at the minimal value while not bought.
struct OfferJournal {
    OfferType offerType = OfferType::None;
    engine::DateTime acctivationDateTime;
    engine::DateTime purchaseDateTime;
    int durationInseconds = 0;
    int purchasesCountAtActivationTime = 0;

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

    template <class V> void Fields(V& v) {
        v("inAppData", inAppData);
        v("dateTime", dateTime);
    }
};
