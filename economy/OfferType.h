#pragma once
// Kinds of timed offer, as the catalogue's "offerTypeInt" and the offer journal carry them.
#include <array>
#include <string_view>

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

inline constexpr std::array<std::string_view, 19> OfferTypeNames = {
    "None",         "FirstEntry",  "FirstPurchase", "Horn",           "HornPoor",    "Smile",          "SmilePoor",
    "MerryXmas",    "LuckyDay",    "LuckyDayPoor",  "AdventureRoad",  "UnlimitedChoice", "HappyTickets",
    "SecretOffer",  "HappyHours",  "EndlessJourney", "HelpingHand",   "FabulousChance", "WelcomeBack"};

// The kind's name ("HornPoor"); "" for a value outside the list.
constexpr std::string_view ToString(OfferType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(OfferTypeNames.size()) ? OfferTypeNames[static_cast<size_t>(i)]
                                                                  : std::string_view();
}

// The kind a name gives; None for a text that names no kind.
constexpr OfferType OfferTypeFromString(std::string_view name) {
    for (size_t i = 0; i < OfferTypeNames.size(); ++i)
        if (OfferTypeNames[i] == name) return static_cast<OfferType>(i);
    return OfferType::None;
}
