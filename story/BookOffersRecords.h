#pragma once
// The per-book offers file ("offers_data" of a book's offers bundle) and its look records.
// Only their shapes are carried: the file is read when an offers bundle is loaded and then
// dropped, and no feature acts on it. The saved offer state is in BookOfferSaveData.h.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "story/BookOfferSaveData.h"
#include "story/BundleAssets.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct BOfferCondition {
    int StartChapterN = 0;
    int EndChapterN = 0;
    std::string VarsOperator;
    std::vector<std::string> Vars;
    std::vector<std::string> IfOffersBought;
    std::vector<std::string> IfOffersNotBought;
    std::vector<std::string> IfOffersNotShowed;

    template <class V> void Fields(V& v) {
        v("StartChapterN", StartChapterN);
        v("EndChapterN", EndChapterN);
        v("VarsOperator", VarsOperator);
        v("Vars", Vars);
        v("IfOffersBought", IfOffersBought);
        v("IfOffersNotBought", IfOffersNotBought);
        v("IfOffersNotShowed", IfOffersNotShowed);
    }
};

struct BOffer {
    std::string ID;
    int PriceID = 0;
    int Timer = 0;
    int DelayAfterChoiceAppears = 0;
    int Priority = 0;
    BOfferCondition Condition;
    BOfferResult Result;
    std::string SpriteName;
    std::string ViewFilename;

    template <class V> void Fields(V& v) {
        v("ID", ID);
        v("PriceID", PriceID);
        v("Timer", Timer);
        v("DelayAfterChoiceAppears", DelayAfterChoiceAppears);
        v("Priority", Priority);
        v("Condition", Condition);
        v("Result", Result);
        v("SpriteName", SpriteName);
        v("ViewFilename", ViewFilename);
    }
};

struct BOffersSystem {
    std::string Name;
    std::vector<BOffer> Offers;

    template <class V> void Fields(V& v) {
        v("Name", Name);
        v("Offers", Offers);
    }
};

// The root of "offers_data".
struct BOffersBookData {
    std::string BookID;
    std::vector<std::string> ActiveAB;
    std::vector<BOffersSystem> Systems;

    template <class V> void Fields(V& v) {
        v("BookID", BookID);
        v("ActiveAB", ActiveAB);
        v("Systems", Systems);
    }
};

// Colours are four floats r, g, b, a from 0 to 1.
struct BOfferColor {
    float r = 0, g = 0, b = 0, a = 0;

    template <class V> void Fields(V& v) {
        v("r", r);
        v("g", g);
        v("b", b);
        v("a", a);
    }
};

struct BOfferViewFile {
    bool ParadiseException = false;
    std::string BackgroundSpritePrefix;
    std::string BuyButtonSpritePrefix;
    std::string SliderSpritePrefix;
    BOfferColor OMainTextColor;
    BOfferColor ODescTextColor;
    BOfferColor OTimerTextColor;
    BOfferColor OTimerOutlineColor;
    BOfferColor SMainTextColor;
    BOfferColor SDescTextColor;
    BOfferColor SDescOutlineColor;
    float FontSizeMultiplier = 0;

    template <class V> void Fields(V& v) {
        v("ParadiseException", ParadiseException);
        v("BackgroundSpritePrefix", BackgroundSpritePrefix);
        v("BuyButtonSpritePrefix", BuyButtonSpritePrefix);
        v("SliderSpritePrefix", SliderSpritePrefix);
        v("OMainTextColor", OMainTextColor);
        v("ODescTextColor", ODescTextColor);
        v("OTimerTextColor", OTimerTextColor);
        v("OTimerOutlineColor", OTimerOutlineColor);
        v("SMainTextColor", SMainTextColor);
        v("SDescTextColor", SDescTextColor);
        v("SDescOutlineColor", SDescOutlineColor);
        v("FontSizeMultiplier", FontSizeMultiplier);
    }
};

// Not stored: an offer's look with its slide picture and font.
struct BOfferUISliderData {
    BOfferViewFile ViewJSON;
    SpritePtr SlideBckg;
    std::string Font;
};

// The per-book offers controller: it holds what an offers system would need and does
// nothing, since no feature runs per-book offers.
class BookOffersController : public engine::Component {
  public:
    std::string ActiveBookID;
    std::optional<BOffersBookData> ActiveBookOffers;
    std::optional<BOfferSLData> SavedOffers;
    std::optional<BOfferGameData> TimerOffer;
    float ExpiryCheckTimer = 0;
    std::function<void(int)> TimerHandler;
    bool Initialized = false;
};
