/*
 * Turns a unit kind into its name by using the enum's number as an index into a fixed table.
 */
#include "foundation/UIUnitsNames.h"

#include <array>

namespace {
// Entries must stand in the order of the enum's values, since position is the only link; adding a
// kind means extending both and the size.
constexpr std::array<const char*, 28> kNames = {"None",           "Home",        "Store",
                                                "Cards",          "Calendar",    "Slots",
                                                "BookModule",     "FirstStory",  "Waiting",
                                                "Settings",       "BookPreview", "BookLoading",
                                                "GameLoading",    "Info",        "TextBlock",
                                                "ButtonTemplate", "Cover",       "StorePack",
                                                "StoreVipPanel",  "PopUpPage",   "EndChapterPage",
                                                "ShowCardPopUp",  "CardUnit",    "CollectionCardPage",
                                                "Offer",          "OfferBanner", "OfferNarrowBanner",
                                                "StoreAdsPack"};
} // namespace

std::string ToString(UIUnitsNames unit) {
    const auto i = static_cast<int32_t>(unit);
    // The lower bound is tested while the value is still signed. Store, 2, gives the third entry;
    // 40 gives "40".
    if (i >= 0 && i < static_cast<int32_t>(kNames.size())) return kNames[static_cast<size_t>(i)];
    return std::to_string(i);
}
