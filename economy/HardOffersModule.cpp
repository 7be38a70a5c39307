/*
 * Answers questions about the saved offer state, loads and saves the module's JSON files and
 * builds the profit label. The state checks treat missing data as no offer and no spending. The
 * loaders return an optional, so the caller has to test the result before using it. The label goes
 * from a price ratio to a number, then to a localised text whose words fill a rich-text layout.
 */
#include "economy/HardOffersModule.h"

#include "foundation/CompositeFormat.h"
#include "foundation/JsonHelper.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"

#include <cmath>

int HardOffers_Module::curentOfferType() const {
    if (!data || data->CurrentOffer.empty()) return 0;
    return data->CurrentOffer == startOfferName ? 1 : 2;
}

// Each level is tested before the next is read, since both the data and its start-offer record may
// be empty.
bool HardOffers_Module::FirstSpending_IsPassed() const {
    return data && data->StartOfferData && data->StartOfferData->FirstSpendingIsPassed;
}

bool HardOffers_Module::FirstSpending_IsRegisteringActive() const {
    return data && data->StartOfferData && data->StartOfferData->PhrasesCount != -1;
}

bool HardOffers_SaveData::SaveData(const HardOffers_Data& data) {
    OwnDebug::Log("Save data");
    // Written where LoadData reads it back.
    return JsonHelper::SaveData(data, "data.json");
}

std::optional<HardOffers_Data> HardOffers_SaveData::LoadData() {
    OwnDebug::Log("Load data");
    return JsonHelper::LoadData<HardOffers_Data>("data.json");
}

std::optional<HardOffers_ABData> HardOffers_SaveData::LoadABData() {
    OwnDebug::Log("Load AB Data");
    return JsonHelper::LoadData<HardOffers_ABData>("config.json");
}

std::optional<std::vector<HardOffers_Offer>> HardOffers_SaveData::LoadOfferData() {
    OwnDebug::Log("Load Offers Data");
    return JsonHelper::LoadData<std::vector<HardOffers_Offer>>("offers.json");
}

namespace {

// The localised text of the key with the number, its words (split on each space) filling
// the layout; a layout slot the text has no word for stays empty.
std::string fill(const std::string& key, int64_t number, const char* layout) {
    const std::string text = Localiz::G(key, {number});
    std::vector<FormatArg> words;
    size_t from = 0;
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', from)) {
        // Two spaces in a row produce an empty word, which takes up a slot of its own.
        words.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    words.emplace_back(text.substr(from));
    // The layouts go up to slot {3}, so four words are the least that fills every slot.
    while (words.size() < 4)
        words.emplace_back(std::string());
    auto filled = FormatComposite(layout, words);
    return filled ? *filled : std::string();
}

} // namespace

std::string HardOffers_ProfitText::GetProfitText(float profit) {
    // Written as a negation so that NaN is turned away along with zero and negative ratios.
    if (!(profit > 0) || !std::isfinite(profit)) return "";
    const bool russian = LocalizController::IsRussian();
    if (profit > 0.5f) {
        // A ratio of 0.8 gives (1.25 - 1) * 100 = 25. Exactly 0.5 does not come here but goes on
        // as the multiple 2.
        const float saved = (1.0f / profit - 1.0f) * 100.0f;
        return fill("ProfitLessOne_Text", static_cast<int64_t>(std::nearbyint(saved)),
                    russian ? profitTextFormat_ru : profitTextFormat_en);
    }
    // Rounded up: a ratio of 0.4 gives 2.5 and so 3.
    const double up = std::ceil(static_cast<double>(1.0f / profit));
    // A tiny ratio can give a huge or infinite multiple; stopping it here keeps the cast to
    // int64_t in range.
    if (!(up < 1e12)) return "";
    const auto multiple = static_cast<int64_t>(up);
    // The Russian plural rule for 2 to 4: 3 and 22 take the v2 text, while 13 and 112 have a tens
    // digit of 1 and take v1, as 5 does.
    const bool few = multiple % 10 >= 2 && multiple % 10 <= 4 && multiple / 10 % 10 != 1;
    return fill(few ? "ProfitMoreOne_v2_Text" : "ProfitMoreOne_v1_Text", multiple,
                russian ? profitTextFormat_ru2 : profitTextFormat_en2);
}
