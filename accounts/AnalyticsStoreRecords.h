#pragma once
// What the store and VIP panel reports carry: the player's state when the store opened, and
// what the player did during one visit of the store or of the VIP panel.
#include <optional>
#include <string>

struct OpenShopUserStats {
    int OpenedFromMenu = 0;
    std::string LastOpenedStory;
    int LastOpenedChapter = 0;
    std::string LastPhraseTechID;
    int TotalChaptersCount = 0;
    int TotalShopOpenings = 0;
    int HeartsCount = 0;
    int TicketsCount = 0;
};

struct WhatUserDidInTheShop {
    bool PlayerIdle = false;
    bool PlayerScrolled = false;
    bool PlayerOpenedVipPanel = false;
    bool PlayerWatchedVideoAd = false;
    std::optional<std::string> PlayerTriedToBuyItem; // none: nothing tried
    std::optional<std::string> PlayerBuyedItem;
    double Duration = 0;
};

struct WhatUserDidInTheVipPanel {
    bool PlayerIdle = false;
    bool PlayerScrolled = false;
    bool PlayerTriedToAccept = false;
    bool PlayerAcceptedOffer = false;
    double Duration = 0;
};
