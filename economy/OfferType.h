#pragma once
// Kinds of timed offer, as the catalogue's "offerTypeInt" and the offer journal carry them.

enum class OfferType : int {
    None = 0,
    FirstEntry = 1,
    FirstPurchase = 2,
    Horn = 3,
    HornPoor = 4,
    Smile = 5,
    SmilePoor = 6,
    MerryXmas = 7,
    LuckyDay = 8,
    LuckyDayPoor = 9,
    AdventureRoad = 10,
    UnlimitedChoice = 11,
    HappyTickets = 12,
    SecretOffer = 13,
    HappyHours = 14,
    EndlessJourney = 15,
    HelpingHand = 16,
    FabulousChance = 17,
    WelcomeBack = 18,
};
