#pragma once
// What remains of the hard-offer module, an add-on for personalised offers of the premium
// currencies: its component's read-only values, the loaders of its files in the packaged
// data folder and its profit label. Nothing in the game creates the component or calls the
// loaders; the save carries the module's state (HardOffersData.h).
#include "economy/HardOffersData.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <optional>
#include <string>
#include <vector>

class HardOffers_Module : public engine::Component {
  public:
    std::optional<HardOffers_Data> data;
    AB_Configuration ABConfig;
    float showOfferDelay = 5;
    std::vector<HardOffers_Offer> AllOffers;
    std::string startOfferName = "startOffer";

    const std::optional<HardOffers_Data>& Data() const { return data; }
    const std::optional<HardOffers_Data>& GetSaveData() const { return data; }
    const AB_Configuration& GetABConfig() const { return ABConfig; }
    // 0: no data or no current offer; 1: the start offer; 2: a special offer.
    int curentOfferType() const;
    bool FirstSpending_IsPassed() const;
    // The first spending is being counted (its phrase count is not -1).
    bool FirstSpending_IsRegisteringActive() const;
};

ENGINE_REGISTER_COMPONENT(HardOffers_Module, engine::Component, "HardOffers_Module");

// The module's files, in the packaged data folder.
struct HardOffers_SaveData {
    static bool SaveData(const HardOffers_Data& data);
    static std::optional<HardOffers_Data> LoadData();
    static std::optional<HardOffers_ABData> LoadABData();
    static std::optional<std::vector<HardOffers_Offer>> LoadOfferData();
};

struct HardOffers_ProfitText {
    static constexpr const char* profitTextFormat_ru =
        "<voffset=-1.3em><line-height=140%><size=100%>{0}\n<line-height=80%><size=200%>{1}\n<size=100%>{2}\n "
        "</voffset>";
    static constexpr const char* profitTextFormat_ru2 =
        "<line-height=120%>{0}\n<line-height=80%><size=140%>{1}<size=90%> {2}\n{3}\n ";
    static constexpr const char* profitTextFormat_en =
        "<voffset=-1.3em><line-height=80%><size=150%>{0}\n<size=100%>{1}</voffset>";
    static constexpr const char* profitTextFormat_en2 = "<line-height=70%>{0}<size=70%>\n{1}";

    // The label of a price ratio: above 0.5 the percentage saved, else the multiple got,
    // each in the language's rich-text layout; "" for a ratio that is not above 0.
    static std::string GetProfitText(float profit);
};
