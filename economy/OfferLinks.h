#pragma once
// What the offers reach of the home screen manager, which lives in a subsystem built on
// this one: its strip of offer banners, whether it is in its reading state and the kinds of
// its open pages. The home fills them when it installs the store; an empty hook answers no
// strip, not reading, no page open.
#include "engine/ui/ScrollView.h"
#include "foundation/UIUnitsNames.h"

#include <functional>
#include <vector>

struct OfferLinks {
    // UIManager::offerBannersParent.
    static inline std::function<engine::ScrollView*()> offerBannersParent;
    // UIManager::currentMenuState is MenuStates::OnReadingStories.
    static inline std::function<bool()> isReadingState;
    // The kinds of UIManager::pages, in list order.
    static inline std::function<std::vector<UIUnitsNames>()> openPageKinds;

    template <class V> static void Hooks(V& v) {
        v("offerBannersParent", "home", offerBannersParent);
        v("isReadingState", "home", isReadingState);
        v("openPageKinds", "home", openPageKinds);
    }

    static engine::ScrollView* OfferBannersParent() { return offerBannersParent ? offerBannersParent() : nullptr; }
    static bool IsReadingState() { return isReadingState && isReadingState(); }
    static std::vector<UIUnitsNames> OpenPageKinds() {
        return openPageKinds ? openPageKinds() : std::vector<UIUnitsNames>{};
    }
    static void Reset() {
        offerBannersParent = nullptr;
        isReadingState = nullptr;
        openPageKinds = nullptr;
    }
};
