#pragma once
// The kinds of UI unit by which templates are found and open pages are told apart, and the
// entry and exit animations of a page with the direction of a slide.
#include <cstdint>
#include <string>

enum class UIUnitsNames : int32_t {
    None = 0,
    Home = 1,
    Store = 2,
    Cards = 3,
    Calendar = 4,
    Slots = 5,
    BookModule = 6,
    FirstStory = 7,
    Waiting = 8,
    Settings = 9,
    BookPreview = 10,
    BookLoading = 11,
    GameLoading = 12,
    Info = 13,
    TextBlock = 14,
    ButtonTemplate = 15,
    Cover = 16,
    StorePack = 17,
    StoreVipPanel = 18,
    PopUpPage = 19,
    EndChapterPage = 20,
    ShowCardPopUp = 21,
    CardUnit = 22,
    CollectionCardPage = 23,
    Offer = 24,
    OfferBanner = 25,
    OfferNarrowBanner = 26,
    StoreAdsPack = 27,
};

// "Store" for UIUnitsNames::Store; a value outside the list gives its number.
std::string ToString(UIUnitsNames unit);

struct MenuNameExtension {
    // Kinds above Calendar (from Slots upward).
    static bool IsPopUp(UIUnitsNames kind) { return static_cast<int32_t>(kind) > 4; }
};

// Entry and exit animation of a page.
enum class EntryMode : int32_t { DO_NOTHING = 0, SLIDE = 1, ZOOM = 2, FADE = 3 };

// Direction of a slide's motion.
enum class DirectionEnum : int32_t { NONE = 0, UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4 };
