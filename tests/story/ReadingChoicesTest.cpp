// Choices of the reading session: premium prices multiplied, charged once and remembered,
// the store when hearts are short, the timed choice on the manual clock, the wardrobe.
#include "ReadingSessionFixture.h"

#include "engine/base/Log.h"
#include "story/ServerManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sessiontest;

namespace {

// Shared prologue that book() puts in front of each test's chapters. Two values matter later: gold
// starts at 0, so an option asking for gold >= 10 is locked, and Main's clothes key Hero is what
// the wardrobe test reads back as Clothes.Hero.
const char* kCharacters = R"(
character Teller
  name: Narrator
character Main
  atlas: t_main
  clothes: Hero
  name: Hero
character Anna
  atlas: t_anna
  name: Anna
location Glade
  sprite: t_glade
  ambience: t_birds
  name: Glade
var Currency.Gold = 0
meta CurrenciesInOrderOfUI = keys, premium, gold
meta ClothesSpriteNames = Casual, Dress, Armor
meta WardrobeEnabled = true
)";

std::unique_ptr<BookFilesContent> book(const std::string& chapters) {
    return compileBook(std::string(kCharacters) + chapters);
}

// Call this after constructing a Session, because the constructor resets the catalogue. The empty
// book entry makes the catalogue non-empty; with no catalogue at all a price stays as written, as
// the last test checks.
void useCatalogueMultiplier(float premium) {
    ServerManager::JsonData.Books.emplace_back();
    ServerManager::JsonData.PremiumChoicesCostMultiplier = premium;
}

// The second choice can restart the chapter, which brings the player back to the paid option a
// second time in the same session. In both choices entry 0 is the one the first test picks.
const char* kPremiumChapter = R"(
chapter 1
  subchapter at Glade
    Teller: Choose a way.
    choice Main: Which way?
      option [premium -= 20]: The paid way.
        Teller: Paid path.
      option: The free way.
        Teller: Free path.
    Teller: Pick again?
    choice Main: Again?
      option: From the start.
        restart
        jump chapter
      option: Enough.
        Teller: The end of it.
)";

// Starting with 40 hearts, the first pick costs 20 x 1.5 = 30 and leaves 10. That is too little to
// pay 30 again, so the second pick can only succeed through the record stored in
// PremiumChoicesData.
TEST(ReadingChoices, PremiumPriceIsMultipliedChargedOnceAndRememberedAcrossAChapterRestart) {
    auto content = book(kPremiumChapter);
    engine::log::Capture quiet;
    Session s(*content, {.startHearts = 40});
    useCatalogueMultiplier(1.5f);
    s.open();
    s.tap();
    ASSERT_TRUE(s.bc->CurrentChoice);
    auto* priced = s.screen().choices.back().EntryAs<ChoiceEntryWithPrice>(0);
    ASSERT_NE(priced, nullptr);
    EXPECT_EQ(priced->PriceValue, 30); // 20 x 1.5 shown

    s.bc->ChooseChoiceEntryHandler(0, false);
    EXPECT_EQ(s.lastText(), "Paid path.");
    EXPECT_EQ(s.hearts(), 10); // 30 charged
    EXPECT_EQ(s.services.soundCount(ReadingSound::B_DialogChoiceClickPremium), 1);
    ASSERT_EQ(s.sls->Data.PremiumChoicesData.size(), 1u);
    // The record keeps the index of the entry within its choice, not a price.
    EXPECT_EQ(s.sls->Data.PremiumChoicesData[0].Choice, 0);

    ASSERT_TRUE(s.tapUntil("Pick again?"));
    s.tap();
    s.bc->ChooseChoiceEntryHandler(0, false); // restart the chapter
    ASSERT_TRUE(s.tapUntil("Choose a way."));
    s.tap();
    ASSERT_TRUE(s.bc->CurrentChoice);
    const size_t platesBefore = s.screen().plates.size();
    s.bc->ChooseChoiceEntryHandler(0, false); // 10 hearts: only a paid choice can be taken
    EXPECT_EQ(s.lastText(), "Paid path.");
    EXPECT_EQ(s.hearts(), 10);                             // not charged again
    EXPECT_EQ(s.screen().plates.size(), platesBefore + 1); // its plate still shows
    // Taking the remembered entry must not add a second record.
    EXPECT_EQ(s.sls->Data.PremiumChoicesData.size(), 1u);
    EXPECT_TRUE(s.services.storePopUps.empty());
}

// The 20 hearts would cover the written price of 20 but not the multiplied 30, so the refusal
// shows that affordability is checked against the multiplied price. A refusal leaves hearts, text
// and paid records untouched and only opens the store.
TEST(ReadingChoices, ShortHeartsOpenTheStoreAndTheChoiceStaysUntilACreditMakesItAffordable) {
    auto content = book(kPremiumChapter);
    engine::log::Capture quiet;
    Session s(*content, {.startHearts = 20});
    useCatalogueMultiplier(1.5f);
    s.open();
    s.tap();
    s.bc->ChooseChoiceEntryHandler(0, false);
    EXPECT_TRUE(s.bc->CurrentChoice); // refused: the choice stays
    EXPECT_EQ(s.lastText(), "Choose a way.");
    EXPECT_EQ(s.hearts(), 20);
    EXPECT_EQ(s.services.soundCount(ReadingSound::M_DefaultClick), 1);
    ASSERT_EQ(s.services.storePopUps.size(), 1u);
    EXPECT_EQ(s.services.storePopUps[0].first, EShopSection::Hearts);
    EXPECT_EQ(s.services.storePopUps[0].second, ReadingPurchaseSource::OnPremiumChoice);
    EXPECT_TRUE(s.sls->Data.PremiumChoicesData.empty());

    // A store pack credits 10 hearts; the store then rebuilds the choice and resaves.
    s.services.UseCurrencies(EShopSection::Hearts, 10);
    // The reload has to follow the credit: EnoughResources is expected to reflect the new balance
    // of 20 + 10 = 30, which just meets the price.
    s.bc->ReloadChoiceIfItsActive();
    s.bc->ResaveSnapshotAfterPurchase();
    // The rebuilt choice reaches the screen as a second entry in the list, so the checks below
    // look at the last one.
    EXPECT_EQ(s.screen().choices.size(), 2u);
    EXPECT_TRUE(s.screen().choices.back().EntryAs<ChoiceEntryWithPrice>(0)->EnoughResources);
    s.bc->ChooseChoiceEntryHandler(0, false);
    EXPECT_EQ(s.lastText(), "Paid path.");
    EXPECT_EQ(s.hearts(), 0);
}

// Entries 0 and 3 are free, entry 1 has a price and entry 2 is locked while gold is 0. The tests
// below rely on these positions.
const char* kTimedChapter = R"(
chapter 1
  subchapter at Glade
    Teller: A wolf!
    choice Anna: Quick!
      option [timer]: Stand still.
        Teller: Stood.
      option [premium -= 5]: Throw a heart.
        Teller: Thrown.
      option [gold >= 10]: Bribe it.
        Teller: Bribed.
      option: Run.
        Teller: Ran.
)";

// When the time runs out the controller picks at random among entries with neither a price nor an
// unmet condition, here 0 and 3. Eight seeds are run so that both outcomes are seen, each with a
// new session.
TEST(ReadingChoices, TimedChoiceCountsDownAndPicksAFreeEntryAfterTenSeconds) {
    auto content = book(kTimedChapter);
    engine::log::Capture quiet;
    std::set<std::string> picked;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Session s(*content);
        // Replaces the fixed seed set by the Session constructor, and does so before the book
        // opens so that the later draw follows from this seed.
        s.bc->SeedRandom(seed);
        s.open();
        s.tap();
        ASSERT_TRUE(s.bc->CurrentChoice);
        EXPECT_FLOAT_EQ(s.bc->RandomChoiceTimer, 10.01f);
        // The timer starts at 10.01, so 300 frames leave about 0.01 s and the choice still stands.
        // The next frame takes it below zero and triggers the pick.
        s.step(300); // 10.0 s at 30 frames a second
        EXPECT_TRUE(s.bc->CurrentChoice);
        // Each whole second is reported once; 0 is reported only on the frame that ends the
        // countdown.
        EXPECT_EQ(s.screen().timers, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        s.step(1);
        EXPECT_EQ(s.screen().timers.back(), 0);
        EXPECT_FALSE(s.bc->CurrentChoice);
        EXPECT_EQ(s.bc->RandomChoiceTimer, 0);
        EXPECT_THAT(s.lastText(), ::testing::AnyOf("Stood.", "Ran.")); // never a price, never a lock
        EXPECT_EQ(s.hearts(), 20);
        EXPECT_EQ(s.services.soundCount(ReadingSound::B_DialogChoiceClickRegularTimer), 1);
        picked.insert(s.lastText());
    }
    EXPECT_EQ(picked.size(), 2u); // both free entries come up
}

TEST(ReadingChoices, TimedChoiceWithoutAFreeEntryStaysOnScreen) {
    auto content = book(kTimedChapter);
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    s.tap();
    ASSERT_TRUE(s.bc->CurrentChoice);
    // Lock the two plain entries as if their conditions were unmet.
    auto locked = std::make_shared<ChoiceEntryWithCondition>("locked", "gold >= 10",
                                                             s.bc->FlowPlayer.GetBookVariables());
    // The swap is made while the choice is on screen and before the countdown ends. With gold at 0
    // both replaced entries are locked, leaving one priced entry and three locked ones, so nothing
    // can be picked automatically.
    s.bc->CurrentChoice->Entries[0] = locked;
    s.bc->CurrentChoice->Entries[3] = locked;
    s.step(301);
    EXPECT_TRUE(s.bc->CurrentChoice);
    EXPECT_EQ(s.lastText(), "A wolf!");
    EXPECT_EQ(s.bc->RandomChoiceTimer, 0);
    // Two more seconds pass to show that the expired timer stays at 0 and does not start again.
    s.step(60);
    EXPECT_EQ(s.screen().timers.back(), 0);
    s.bc->ChooseChoiceEntryHandler(1, false); // the player still decides: 20 hearts pay 5
    EXPECT_EQ(s.lastText(), "Thrown.");
}

// Outfit 1 is listed at index 0 and again at index 3. The later twin is dropped, leaving three
// items, and a payment recorded for index 3 is moved to index 0 so that the outfit stays paid.
TEST(ReadingChoices, WardrobeDropsDuplicatesMovesTheirPaidRecordAndChargesOnAccept) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Time to dress.
    wardrobe Main
      outfit 1
      outfit 2 [premium -= 5]
      current
      outfit 1
    Main: Ready.
)");
    // Paid records are keyed by the technical name of the flow object, which the compiler assigns,
    // so the test finds it through the object's OpenWardrobe expression.
    std::string wardrobeTech;
    for (const AJObjPtr& object : content->ChapterFlows[0].Objects)
        if (object->Properties.Expression.find("Actions.OpenWardrobe") != std::string::npos)
            wardrobeTech = object->Properties.TechnicalName;
    ASSERT_FALSE(wardrobeTech.empty());
    engine::log::Capture quiet;
    Session s(*content);
    // Planted before the book opens, so that it is already there when the wardrobe builds its
    // items.
    s.sls->Data.PremiumChoicesData.emplace_back("Tiny", wardrobeTech, 3); // paid for the twin
    s.open();
    s.tap();
    ASSERT_EQ(s.screen().wardrobes.size(), 1u);
    const auto& items = s.screen().wardrobes[0];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].ClothID, 1);
    EXPECT_TRUE(items[0].WasPaid);
    EXPECT_EQ(items[1].ClothID, 2);
    EXPECT_EQ(items[1].PriceInPremium, 5);
    EXPECT_FALSE(items[1].WasPaid);
    // The "current" line becomes an item with cloth ID -1 instead of an outfit number.
    EXPECT_EQ(items[2].ClothID, -1);
    EXPECT_EQ(s.sls->Data.PremiumChoicesData[0].Choice, 0);
    EXPECT_FALSE(s.bc->CurrentChoice);
    EXPECT_TRUE(s.bc->IsWardrobeActive());

    // The argument is an index into the items left after the duplicate is dropped: 1 is outfit 2,
    // costing 5 of the 20 hearts. The variable then receives the outfit number 2, not the index.
    s.bc->WardrobeAcceptHandler(1);
    EXPECT_FALSE(s.bc->IsWardrobeActive());
    EXPECT_EQ(s.screen().count("WardrobeClose"), 1);
    EXPECT_EQ(s.hearts(), 15);
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Clothes.Hero"), 2);
    EXPECT_EQ(s.lastText(), "Ready.");
    EXPECT_FALSE(s.bc->NextChoiceIsWardrobe);
}

// Ties go to the even neighbour: 5 x 1.5 = 7.5 gives 8, 3 x 1.5 = 4.5 gives 4, and 1 x 2.5 gives
// 2. Rounding halves up would give 5 and 3 for the last two. A multiplier of 0 leaves the price as
// it is instead of making it free.
TEST(ReadingChoices, PremiumMultipliersRoundHalfToEven) {
    struct Case {
        float multiplier;
        int count, expected;
    } cases[] = {{1.5f, 5, 8}, {1.5f, 3, 4}, {0.0f, 3, 3}, {2.5f, 1, 2}};
    for (const Case& c : cases) {
        // The catalogue is static and the helper appends a book on each call, so each case starts
        // from an empty one.
        ServerManager::ResetCatalogue();
        useCatalogueMultiplier(c.multiplier);
        EXPECT_EQ(BookController::MupltiplyPremiumChoice(c.count, false, false), c.expected) << c.multiplier;
    }
    ServerManager::ResetCatalogue();
    EXPECT_EQ(BookController::MupltiplyPremiumChoice(5, false, false), 5); // no catalogue
}

} // namespace
