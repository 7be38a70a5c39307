#pragma once
// Choice-button faces that do not come from a book's own skin: the premium (hearts) face
// picked by the book's reading-screen UI type, and the pictures packed with the app for the
// books that use the app's base UI. A component of the main scene's controller object,
// whose lists are scene data; the first one created is `instance`.
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "story/BundleAssets.h"
#include "story/CatalogueValues.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class ChangePicture : public engine::Component {
  public:
    // The scene's faces; null outside the game (no scene faces then).
    static inline ChangePicture* instance = nullptr;

    void awake() override {
        if (!instance) instance = this;
    }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    std::vector<engine::AssetRef> standartUIResourceCurrencyButtons; // not read
    std::vector<engine::AssetRef> withHearts;
    std::vector<engine::AssetRef> withCurrency; // one per reading-screen UI type
    std::vector<engine::AssetRef> rewardedVido4Premium;

    // Book id to an index of `rewardedVido4Premium`.
    static std::map<std::string, int> storiesPremiumButton4RV;

    // The catalogue's book lists per reading-screen UI type.
    static const std::vector<StoriesNames>& storiesNames();
    // The place of the first list naming the book; -1 for a book in none.
    static int UITypeOf(const std::string& idBook);

    // Item (UI type + 10) of `withHearts`; none when out of range.
    SpritePtr GetSpriteWithHearts(const std::string& idBook) const;
    // The app picture "QuorelleLoveStoriesSprites/ChosesButtons/<name>", "Normal" without a
    // name; none when there is no such picture.
    static SpritePtr GetSpriteForBookBaseUI(const std::optional<std::string>& currencyName);
    SpritePtr GetSpriteWithCurrency(const std::string& idBook) const;
    SpritePtr GetSpriteButtonPremium4RV(const std::string& idBook) const;

    template <class V> void fields(V& v) {
        v("standartUIResourceCurrencyButtons", standartUIResourceCurrencyButtons);
        v("withHearts", withHearts);
        v("withCurrency", withCurrency);
        v("rewardedVido4Premium", rewardedVido4Premium);
    }
};

ENGINE_REGISTER_COMPONENT(ChangePicture, engine::Component, "ChangePicture");
