// What remains of the hard-offer module: the profit label in both languages, the module's
// current-offer and first-spending accessors over a new player's state, and its files.
#include "economy/HardOffersModule.h"
#include "engine/json/Json.h"
#include "foundation/AppPlatform.h"
#include "foundation/LocalizController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the hard-offer code in three separate parts: the profit label against the real
// localization table, the module's accessors over hand-made state, and the reading of the
// configuration from JSON. The label tests call speak to choose a language before they ask for
// text. Language settings are global, so the destructor puts English back for the tests that
// follow.
class HardOffers : public ::testing::Test {
  protected:
    LocalizController localiz;

    // The system language is set before Init. A table that fails to load ends speak early and
    // marks the test as failed, but does not stop it.
    void speak(int systemLanguage) {
        AppPlatform::SetSystemLanguage(systemLanguage);
        auto table = LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                      LocalizController::TablePath);
        ASSERT_TRUE(table.ok()) << table.error();
        localiz.Init(*table);
    }
    ~HardOffers() override {
        AppPlatform::SetSystemLanguage(SystemLanguage::English);
        LocalizController::CurrentLanguage = LocalizController::Language::English;
    }
};

TEST_F(HardOffers, ProfitTextPicksItsKeyAndNumberAndFillsTheLanguagesLayout) {
    struct Case {
        // The price as a fraction of the full value, so a smaller number is a better deal. Above
        // one half the label shows a percentage, from one half down the multiple 1 / profit: 0.25
        // gives x4, and 0.08 gives about 12.5, shown as x13. Zero and negative values give an
        // empty label in both languages.
        float profit;
        const char* english;
        const char* russian;
    } cases[] = {
        // A percentage saved: (1 / 0.8 - 1) x 100.
        {0.8f, "<voffset=-1.3em><line-height=80%><size=150%>SAVE\n<size=100%>25%</voffset>",
         "<voffset=-1.3em><line-height=140%><size=100%>ВЫГОДА\n<line-height=80%><size=200%>25%\n"
         "<size=100%>СЕГОДНЯ\n </voffset>"},
        // A multiple: 4 takes the "few" form, 13 and 20 the other, 12 too (its tens digit is 1).
        {0.25f, "<line-height=70%>x4<size=70%>\nMORE",
         "<line-height=120%>В\n<line-height=80%><size=140%>4<size=90%> РАЗА\nБОЛЬШЕ\n "},
        {0.08f, "<line-height=70%>x13<size=70%>\nMORE",
         "<line-height=120%>В\n<line-height=80%><size=140%>13<size=90%> РАЗ\nБОЛЬШЕ\n "},
        {0.05f, "<line-height=70%>x20<size=70%>\nMORE",
         "<line-height=120%>В\n<line-height=80%><size=140%>20<size=90%> РАЗ\nБОЛЬШЕ\n "},
        {1.0f / 12, "<line-height=70%>x12<size=70%>\nMORE",
         "<line-height=120%>В\n<line-height=80%><size=140%>12<size=90%> РАЗ\nБОЛЬШЕ\n "},
        // 0.5 is not above one half: a multiple of 2.
        {0.5f, "<line-height=70%>x2<size=70%>\nMORE",
         "<line-height=120%>В\n<line-height=80%><size=140%>2<size=90%> РАЗА\nБОЛЬШЕ\n "},
        // No ratio to speak of.
        {0.0f, "", ""},
        {-1.0f, "", ""},
    };
    // The same table of cases runs once per language, which shows that the choice between
    // percentage and multiple does not depend on the language.
    speak(SystemLanguage::English);
    for (const Case& c : cases)
        EXPECT_EQ(HardOffers_ProfitText::GetProfitText(c.profit), c.english) << c.profit;
    speak(SystemLanguage::Russian);
    for (const Case& c : cases)
        EXPECT_EQ(HardOffers_ProfitText::GetProfitText(c.profit), c.russian) << c.profit;
}

TEST_F(HardOffers, CurrentOfferAndFirstSpendingReadTheSavedState) {
    HardOffers_Module module;
    // The accessors have to work before data is assigned, answering 0 and false.
    EXPECT_EQ(module.curentOfferType(), 0) << "no data";
    EXPECT_FALSE(module.FirstSpending_IsRegisteringActive());

    // A new player's state as the save makes it.
    HardOffers_Data data;
    data.OpenShopTimes = {0, 0, 0};
    data.StartOfferData = StartOfferData{false, -1, {false, false, false}};
    data.CurrentBgNumber = 1;
    module.data = data;
    // Data without a current offer gives the same 0 as no data at all.
    EXPECT_EQ(module.curentOfferType(), 0);
    EXPECT_FALSE(module.FirstSpending_IsPassed());
    EXPECT_FALSE(module.FirstSpending_IsRegisteringActive());

    // The accessors read the data afresh on each call, so changing fields in place is enough.
    // Three fields change together here: the checks show the resulting state, not which field
    // caused it.
    module.data->CurrentOffer = "startOffer";
    module.data->StartOfferData->PhrasesCount = 3;
    module.data->StartOfferData->FirstSpendingIsPassed = true;
    EXPECT_EQ(module.curentOfferType(), 1);
    // Registering and passed are both true at this point, so one does not exclude the other.
    EXPECT_TRUE(module.FirstSpending_IsRegisteringActive());
    EXPECT_TRUE(module.FirstSpending_IsPassed());
    // Type 1 belongs to the start offer, and this special offer gives 2.
    module.data->CurrentOffer = "special_2";
    EXPECT_EQ(module.curentOfferType(), 2);
}

TEST_F(HardOffers, ConfigurationRecordsReadTheirKeys) {
    HardOffers_ABData ab;
    // The keys are the field names, letter for letter, and the records nest: variants hold tables,
    // and tables hold offer ids that refer to the list of offers at the top level.
    auto read = engine::json::read(
        R"({"Enabled": true, "AB_Mode": "B", "AB_Variants": [{"ID": "B", "StartOffers": ["s1", "s2"],
            "OneDiamondCost": 0.05, "ProfitValues": [0.8, 0.5], "Table": [{"Offers": ["o1"]}]}],
            "Offers": [{"OfferId": "o1", "IAPId": "offer.hard.1", "CostLevel": 2, "DiamondsCount": 40}]})",
        ab);
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(ab.Enabled);
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(ab.AB_Variants.size(), 1u);
    EXPECT_EQ(ab.AB_Variants[0].StartOffers, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_FLOAT_EQ(ab.AB_Variants[0].ProfitValues[1], 0.5f);
    EXPECT_EQ(ab.AB_Variants[0].Table[0].Offers, std::vector<std::string>{"o1"});
    ASSERT_EQ(ab.Offers.size(), 1u);
    EXPECT_EQ(ab.Offers[0].IAPId, "offer.hard.1");
    EXPECT_EQ(ab.Offers[0].DiamondsCount, 40);
}

} // namespace
