#pragma once
// What the offer rules read at one moment: the game clock's now, the saved journals
// (sessions, purchases, advert views, opened offers), the live balances and the home
// screen's state. Current() gathers it from the save, the session count and the home; a
// test writes one by hand.
#include "economy/JournalRecords.h"
#include "engine/base/DateTime.h"
#include "foundation/SaveRecords.h"
#include "foundation/UIUnitsNames.h"

#include <functional>
#include <span>
#include <vector>

struct OfferSituation {
    engine::DateTime now; // game clock, local
    std::span<const SessionData> sessions;
    std::span<const ShoppingJournal> shoppings;
    std::span<const AdJournal> ads;
    std::span<const OfferJournal> offers;
    int heartsCount = 0;
    int ticketsCount = 0;
    // The home screen is in its reading state.
    bool readingState = false;
    // Kinds of the pages open on the home screen.
    std::vector<UIUnitsNames> openPages;
    // The catalogue offer's own duration of a kind; unset: the product catalogue's.
    std::function<int(OfferType)> offerDuration;

    // Views into the live save: valid until the journals change.
    static OfferSituation Current();

    bool IsPageOpen(UIUnitsNames kind) const;
    // The offer journal's last entry of that kind, or none.
    const OfferJournal* LastOffer(OfferType kind) const;
    int OfferDuration(OfferType kind) const;
};
