/*
 * Picks sprites for choice buttons, either from lists held by the scene component or by path from
 * the app's pictures. A book id is first turned into an index, through the catalogue's type lists
 * or the fixed premium table, and each getter has its own rule for an index that does not fit.
 */
#include "reading/ChangePicture.h"

#include "foundation/Getter.h"
#include "story/ServerManager.h"

#include <algorithm>

namespace {
SpritePtr itemOf(const std::vector<engine::AssetRef>& list, int i) {
    // The range check lets callers pass computed indexes, including -1, and get null back.
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].resolve<engine::Sprite>();
}
} // namespace

// Which books they are is catalogue content; these are the sample catalogue's.
std::map<std::string, int> ChangePicture::storiesPremiumButton4RV = {
    {"ForestTale", 0},
    {"RiverRun", 1},
    {"Zozizoze_Mini", 2},
};

const std::vector<StoriesNames>& ChangePicture::storiesNames() {
    return ServerManager::JsonData.bookUIData.typeUI.listTypesUI;
}

int ChangePicture::UITypeOf(const std::string& idBook) {
    const std::vector<StoriesNames>& lists = storiesNames();
    for (size_t t = 0; t < lists.size(); ++t) {
        const auto& names = lists[t].namesList;
        if (std::find(names.begin(), names.end(), idBook) != names.end()) return static_cast<int>(t);
    }
    return -1;
}

SpritePtr ChangePicture::GetSpriteWithHearts(const std::string& idBook) const {
    // Type 0 reads item 10 and type 2 item 12. A book in no list has type -1 and so gets item 9.
    return itemOf(withHearts, UITypeOf(idBook) + 10);
}

SpritePtr ChangePicture::GetSpriteForBookBaseUI(const std::optional<std::string>& currencyName) {
    // The story's sprite pointer is not const; packed pictures are shared read-only all the same.
    return std::const_pointer_cast<engine::Sprite>(
        Getter::GetSpriteByPath("ChosesButtons/" + currencyName.value_or("Normal")));
}

SpritePtr ChangePicture::GetSpriteWithCurrency(const std::string& idBook) const {
    int t = UITypeOf(idBook);
    // An unlisted book, or a type beyond the list, falls back to item 0.
    if (t >= 0 && t < static_cast<int>(withCurrency.size())) return itemOf(withCurrency, t);
    return itemOf(withCurrency, 0);
}

SpritePtr ChangePicture::GetSpriteButtonPremium4RV(const std::string& idBook) const {
    auto row = storiesPremiumButton4RV.find(idBook);
    int i = row == storiesPremiumButton4RV.end() ? 0 : row->second;
    // Both an unknown book and an index past the end use item 0; with an empty list itemOf then
    // gives null.
    if (i >= static_cast<int>(rewardedVido4Premium.size())) i = 0;
    return itemOf(rewardedVido4Premium, i);
}
