// The per-book offers file keeps its shape when read; no feature acts on it.
#include "story/BookOffersRecords.h"
#include "CatalogueFixtures.h"
#include "engine/json/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(BookOffersRecords, TheOffersFileReadsIntoItsRecords) {
    BOffersBookData offers;
    auto read = engine::json::read(
        catalogue_fixtures::readSourceFile("tests/story/fixtures/offers/offers_data.json"), offers);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(offers.BookID, "ForestTale");
    EXPECT_EQ(offers.ActiveAB, std::vector<std::string>{"A"});
    // These sizes are asserted rather than expected, because the lines below index element 0 and a
    // wrong size has to stop the test before that.
    ASSERT_EQ(offers.Systems.size(), 1u);
    ASSERT_EQ(offers.Systems[0].Offers.size(), 1u);
    const BOffer& offer = offers.Systems[0].Offers[0];
    EXPECT_EQ(offer.ID, "forest_gold");
    EXPECT_EQ(offer.Timer, 3600);
    EXPECT_EQ(offer.Condition.EndChapterN, 3);
    EXPECT_EQ(offer.Condition.IfOffersNotBought, std::vector<std::string>{"forest_big"});
    EXPECT_EQ(offer.Result.CalculatedValues, std::vector<int>{10});
    EXPECT_EQ(offer.ViewFilename, "offer_view_gold");

    // ToString changes the order of the fields: the state is filled as book, "Main", offer, but
    // the text reads offer, book, "Main". The empty strings, the zero and the missing optional
    // leave no trace in it.
    BOfferGameData state{"ForestTale", "Main", "forest_gold", "", "", 0, std::nullopt};
    EXPECT_EQ(state.ToString(), "forest_gold/ForestTale/Main");
}

} // namespace
