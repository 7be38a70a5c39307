/*
 * Plain records that are filled through their Fields templates: a visitor is given each key with a
 * reference to its member, and nested records are visited through their own Fields. The records
 * hold data only and check no ranges, so code that uses a value must cope with zero, negative or
 * empty ones. Numbers start at 0, switches at false, and texts and lists empty.
 */
#pragma once
// The catalogue's tuning values, the reading screen's layout values and the social
// module's switches; every subsystem reads them from the catalogue held by ServerManager.
#include "accounts/SocialData.h"

#include <string>
#include <vector>

// Nested in ValuesBox under the key "tutorConfig".
struct TutorConfig {
    int tutorDurationInSecond = 0;
    std::string tutorAnimationName;
    bool toSaveInPP = false; // a hint whose key is already stored is not shown again

    template <class V> void Fields(V& v) {
        v("tutorDurationInSecond", tutorDurationInSecond);
        v("tutorAnimationName", tutorAnimationName);
        v("toSaveInPP", toSaveInPP);
    }
};

struct ValuesBox {
    ::TutorConfig tutorConfig;
    int maxLimitCurrency = 0;
    bool toSkipWatchAds = false;
    std::string gameLogoSpriteName;
    // The spelling is also the key in Fields. The key has to stay equal to the catalogue's, or the
    // value is no longer found.
    int startAmounTickets = 0;
    int startAmountHearts = 0;
    int chapterCostInTickets = 0;
    int reStartReadingCostInHearts = 0;
    int endChapterBonusInHearts = 0;
    int skipEndChapterAdInHearts = 0;
    int maxAmountTicketToRecovery = 0;
    int oneTicketRecoveryTimeInSeconds = 0;
    int vipTicketsX = 0;
    int vipHeartsX = 0;
    int heartsBonusBeforeRating = 0;
    int ticketsBonusBeforeRating = 0;
    // The list can have any length, including none, so test its size before indexing.
    std::vector<int> rateWindowsAppearance;
    std::string rateURL;
    bool toEnableCalendar = false;
    int maxLimitDaysToShowCalendar = 0;
    bool toEnableSlots = false;
    // Starts at 0 and not at 1, so a product with it is 0 until a value has been read.
    float calendarHeartsMultiplicator = 0.0f;

    // A member takes part in reading only through its line here; a new one left out of this list
    // would keep its default whatever the catalogue says.
    template <class V> void Fields(V& v) {
        v("tutorConfig", tutorConfig);
        v("maxLimitCurrency", maxLimitCurrency);
        v("toSkipWatchAds", toSkipWatchAds);
        v("gameLogoSpriteName", gameLogoSpriteName);
        v("startAmounTickets", startAmounTickets);
        v("startAmountHearts", startAmountHearts);
        v("chapterCostInTickets", chapterCostInTickets);
        v("reStartReadingCostInHearts", reStartReadingCostInHearts);
        v("endChapterBonusInHearts", endChapterBonusInHearts);
        v("skipEndChapterAdInHearts", skipEndChapterAdInHearts);
        v("maxAmountTicketToRecovery", maxAmountTicketToRecovery);
        v("oneTicketRecoveryTimeInSeconds", oneTicketRecoveryTimeInSeconds);
        v("vipTicketsX", vipTicketsX);
        v("vipHeartsX", vipHeartsX);
        v("heartsBonusBeforeRating", heartsBonusBeforeRating);
        v("ticketsBonusBeforeRating", ticketsBonusBeforeRating);
        v("rateWindowsAppearance", rateWindowsAppearance);
        v("rateURL", rateURL);
        v("toEnableCalendar", toEnableCalendar);
        v("maxLimitDaysToShowCalendar", maxLimitDaysToShowCalendar);
        v("toEnableSlots", toEnableSlots);
        v("calendarHeartsMultiplicator", calendarHeartsMultiplicator);
    }
};

// Wraps one list in an object, because the catalogue writes each list under its own "namesList"
// key.
struct StoriesNames {
    std::vector<std::string> namesList; // book ids

    template <class V> void Fields(V& v) { v("namesList", namesList); }
};

// Book lists per reading-screen UI type: a book's type is the index of the list naming it.
struct TypeUI {
    // Order carries meaning: with the lists ["a"] and ["b", "c"], book "c" has type 1. A list
    // inserted at the front would raise the type of every book after it by one.
    std::vector<StoriesNames> listTypesUI;

    template <class V> void Fields(V& v) { v("listTypesUI", listTypesUI); }
};

// One book's own shifts. The entry is tied to its book only by the id in `bookName`, not by its
// position in the list.
struct TextBlockPositionData {
    std::string bookName; // a book id
    float shiftKoefficient = 0.0f;
    float tellerBlockShiftKoefficient = 0.0f;

    template <class V> void Fields(V& v) {
        v("bookName", bookName);
        v("shiftKoefficient", shiftKoefficient);
        v("tellerBlockShiftKoefficient", tellerBlockShiftKoefficient);
    }
};

// Read from an object with the two keys, such as {"x": 10.5, "y": -4}, and not from an array of
// two numbers.
struct CoordinateData {
    float x = 0.0f;
    float y = 0.0f;

    template <class V> void Fields(V& v) {
        v("x", x);
        v("y", y);
    }
};

// Combines per-book data with values that exist once for all books. A book may be named in
// `typeUI`, in `textBlockPositionData`, in both or in neither; nothing here ties the two lists
// together.
struct BookUIData {
    ::TypeUI typeUI;
    std::vector<TextBlockPositionData> textBlockPositionData;
    // A single value beside the per-book entries above, read under its own key with this spelling.
    float standartTextBlockShiftCoefficient = 0.0f;
    CoordinateData anchoredPositionNextButton;
    CoordinateData anchoredPositionHideShowText;
    float blinkInterval = 0.0f;
    float durationBlinking = 0.0f;

    template <class V> void Fields(V& v) {
        v("typeUI", typeUI);
        v("textBlockPositionData", textBlockPositionData);
        v("standartTextBlockShiftCoefficient", standartTextBlockShiftCoefficient);
        v("anchoredPositionNextButton", anchoredPositionNextButton);
        v("anchoredPositionHideShowText", anchoredPositionHideShowText);
        v("blinkInterval", blinkInterval);
        v("durationBlinking", durationBlinking);
    }
};

// The catalogue's "socialData": per-platform switches and the reward table.
struct Social_JsonServerData {
    // Both switches start off, so a platform is enabled only when the catalogue says so. They are
    // independent of each other and of the reward table, which is read even when both are false.
    bool iosEnabled = false;
    bool androidEnabled = false;
    Social_RewardsData rewardsData;

    template <class V> void Fields(V& v) {
        v("iosEnabled", iosEnabled);
        v("androidEnabled", androidEnabled);
        v("rewardsData", rewardsData);
    }
};
