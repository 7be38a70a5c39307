// The picture cards: states and their migration, the picture cache and its downloads, the
// count on the home button, the viewer and the collection page.
#include "RewardsFixture.h"

#include "economy/CardUnit.h"
#include "economy/CollectionCardPage.h"
#include "economy/ShowCardPopUp.h"
#include "engine/render/ImageCodec.h"

namespace rewards_test {
namespace {

// Exercises picture cards from the saved state through the file cache to the screens that show
// them. The map in the save records each card as open or closed; LoadCards() compares it with the
// cached files and downloads what is missing from the scripted server. The viewer and the
// collection page then draw from those files. Tests usually set states first, then load or open a
// page, then settle or step frames before looking at files, requests or tiles.
class Cards : public RewardsTest {
  protected:
    std::map<std::string, bool>& states() { return SLS::Data()->cardsCollection.cardsState; }
    // Counts by path prefix, so pictures and previews both match: a card with neither file cached
    // adds two.
    size_t cardRequests() {
        size_t n = 0;
        for (const backend::RecordedRequest& r : server->requests())
            n += r.path.rfind("/cards/", 0) == 0;
        return n;
    }
    // A plain one-coloured sprite; the tests recognise it later by its size.
    static std::shared_ptr<engine::Sprite> picture(int w, int h, uint8_t red) {
        engine::PixelBuffer pixels(w, h);
        pixels.fill(red, 40, 90, 255);
        return engine::Sprite::fromTexture(std::make_shared<engine::Texture>(std::move(pixels)));
    }
    std::vector<CardUnit*> tiles() {
        std::vector<CardUnit*> out = pages->getComponentsInChildren<CardUnit>(true);
        return out;
    }
    // The home menu is set up before its card button is used. The event is the one sent when the
    // button's animation ends, and the many frames let the page open and its tiles come in.
    CollectionCardPage* openCollection() {
        home->InitMenu(std::nullopt);
        step();
        home->cardCollectionButton->OnEndAnimation.invoke();
        step(200);
        return pages->getComponentInChildren<CollectionCardPage>(true);
    }
};

TEST_F(Cards, MigrationMovesTheOlderSettingAndPaidChoicesIntoTheSaveOnce) {
    settings.setString(CardsController::PP, R"({"Cards.Scene_Epic_1":true,"Cards.Scene_Ghosts_1":false})");
    // This paid fragment belongs to a card of the same book, so it opens that card. The next one
    // sits in the card table under a different book and must add nothing.
    SLS::Data()->PremiumChoicesData.push_back({"Space_1", "DFr_C4111204", 0});
    SLS::Data()->PremiumChoicesData.push_back({"Space_1", "DFr_1A569BB3", 0}); // another book's fragment
    CardsController::RestoreCards();
    EXPECT_EQ(states(), (std::map<std::string, bool>{{"Cards.Scene_Epic_1", true},
                                                     {"Cards.Scene_Ghosts_1", false},
                                                     {"Cards.Scene_Space_2", true}}));
    EXPECT_FALSE(settings.has(CardsController::PP));
    // The older setting is gone by now, while the paid choices are still in the save. Running
    // again must leave the same three cards.
    CardsController::RestoreCards();
    EXPECT_EQ(states().size(), 3u);

    // An unreadable older setting is dropped and changes nothing.
    settings.setString(CardsController::PP, "{not json");
    CardsController::RestoreCards();
    EXPECT_FALSE(settings.has(CardsController::PP));
    EXPECT_EQ(states().size(), 3u);

    // False covers two cases: a card never recorded and a card recorded as closed. Only the map
    // itself tells them apart.
    EXPECT_FALSE(CardsController::GetStateCard("Cards.Scene_Never_1"));
    EXPECT_FALSE(CardsController::GetStateCard("Cards.Scene_Ghosts_1"));
    EXPECT_TRUE(CardsController::GetStateCard("Cards.Scene_Space_2"));
    const auto& table = CardsController::CardTable();
    // Pins the table's size and its first two entries, so an added, lost or reordered row shows up
    // here.
    ASSERT_EQ(table.size(), 49u);
    EXPECT_EQ(table[0].instructionId, "DFr_1A569BB3");
    EXPECT_EQ(table[1].instructionId, "DFr_EBF7270D");
}

TEST_F(Cards, CacheCheckFetchesOnlyMissingPicturesAndNeverAnUnsafeKey) {
    CardsController::SetStateCard("Cards.Scene_Ghosts_1", true);
    CardsController::SetStateCard("Cards.Scene_Space_2", false); // recorded closed: fetched too
    CardsController::SetStateCard("Cards.Scene_../../evil", true);
    // The content is not a picture, yet this file is not fetched again: the check asks whether the
    // file is there, not whether it can be decoded.
    dir.write("Cards/Cards.Scene_Ghosts_1.png", "cached");
    CardsController::LoadCards();
    settle();
    // Two cards with a picture and a preview each make four files. One is cached, and the key with
    // path steps asks for none, which leaves three.
    EXPECT_EQ(cardRequests(), 3u) << "one picture is cached";
    for (const char* file :
         {"Cards/Preview/Cards.Scene_Ghosts_1_preview.png", "Cards/Cards.Scene_Space_2.png",
          "Cards/Preview/Cards.Scene_Space_2_preview.png"}) {
        EXPECT_TRUE(cached(file)) << file;
        auto texture = CardsController::LoadTexture(file);
        ASSERT_NE(texture, nullptr) << file;
        EXPECT_EQ(texture->width(), 40);
        EXPECT_EQ(texture->height(), 60);
    }
    std::set<std::string> stamps;
    for (const backend::RecordedRequest& r : server->requests()) {
        EXPECT_EQ(r.path.find("evil"), std::string::npos);
        stamps.insert(r.query);
    }
    // The queries go into a set, so three entries for three requests mean that no two stamps were
    // equal.
    EXPECT_EQ(stamps.size(), 3u) << "each request carries its own ?t=";
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "evil.png"));

    // A second load finds everything cached; a failing reply writes nothing.
    server->clearRequests();
    CardsController::LoadCards();
    settle();
    EXPECT_EQ(cardRequests(), 0u);
    CardsController::SetStateCard("Cards.Scene_Epic_1", true);
    // A status of 200 is not enough: this body is text, so nothing may be stored. The preview
    // covers the plain 404.
    server->script("/cards/Cards.Scene_Epic_1.png", {200, "oops", "text/plain"});
    server->script("/cards/preview/Cards.Scene_Epic_1_preview.png", {404, "no", "text/plain"});
    CardsController::LoadCards();
    settle();
    EXPECT_FALSE(cached("Cards/Cards.Scene_Epic_1.png"));
    EXPECT_FALSE(cached("Cards/Preview/Cards.Scene_Epic_1_preview.png"));
}

TEST_F(Cards, ManyKeysAreFetchedAFewAtATime) {
    for (int i = 0; i < 120; ++i)
        CardsController::SetStateCard("Cards.Scene_Many_" + std::to_string(i), true);
    CardsController::LoadCards();
    CardsController* controller = CardsController::Instance();
    // Checked before any frame is pumped. The 120 cards need 240 files, so most of them must be
    // waiting in the queue at this point.
    EXPECT_LE(controller->runningDownloads(), CardsController::MaxParallelDownloads);
    // Both counts are needed, because the queue is already empty while the last downloads are
    // still running.
    EXPECT_TRUE(pump(
        [&] { return controller->queuedDownloads() == 0 && controller->runningDownloads() == 0; }, 20000));
    // The last key's preview shows that waiting downloads were carried out and not dropped.
    EXPECT_TRUE(cached("Cards/Preview/Cards.Scene_Many_119_preview.png"));
}

TEST_F(Cards, HomeButtonCountsRecordedCards) {
    CardsController::UpdateOpenedCardsNumber();
    EXPECT_FALSE(cardCount->object().parent()->activeSelf()) << "no card: the badge is hidden";
    CardsController::SetStateCard("Cards.Scene_Ghosts_1", true);
    CardsController::SetStateCard("Cards.Scene_Space_2", false);
    CardsController::UpdateOpenedCardsNumber();
    EXPECT_TRUE(cardCount->object().parent()->activeSelf());
    // One card is open and one closed, and both count: the badge shows recorded cards, not opened
    // ones.
    EXPECT_EQ(cardCount->text(), "2");
}

TEST_F(Cards, AWonCardIsCachedBeforeItShowsAndTheCollectionShowsItsPreview) {
    CardsController::SetStateCard("Cards.Scene_Ghosts_1", true);
    // The pictures are handed over in memory. They are written to the cache on the way, which is
    // what lets the collection show the preview later without a server.
    ShowCardPopUp::ShowWonCard("Cards.Scene_Ghosts_1", picture(40, 60, 200), picture(20, 30, 90));
    step(20);
    ShowCardPopUp* viewer = popUps->getComponentInChildren<ShowCardPopUp>(true);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->object().activeSelf());
    // Width over height of the full picture, 40 / 60, not of the preview.
    EXPECT_FLOAT_EQ(viewer->aspectRatioFitter->aspectRatio(), 40.0f / 60.0f);
    ASSERT_NE(viewer->cardImage->sprite(), nullptr);
    EXPECT_EQ(viewer->cardImage->sprite()->nativeSize().x, 40);
    EXPECT_EQ(cardCount->text(), "1") << "every fill refreshes the home count";
    EXPECT_TRUE(cached("Cards/Preview/Cards.Scene_Ghosts_1_preview.png"));
    viewer->ownButton->onClick().invoke();
    step(30);
    EXPECT_EQ(popUps->getComponentInChildren<ShowCardPopUp>(true), nullptr) << "a tap hides and destroys it";

    // Offline: the collection's tile shows the cached preview with its aspect and opens the viewer.
    CardsController::SetStateCard("Cards.Scene_Space_2", false);
    CollectionCardPage* page = openCollection();
    ASSERT_NE(page, nullptr);
    std::vector<CardUnit*> all = tiles();
    ASSERT_EQ(all.size(), 6u) << "two cards and four placeholders";
    // Recorded cards come first, in the map's key order. Placeholders with the keys "0" to "3"
    // then fill the page up to six tiles.
    EXPECT_EQ(page->keyList,
              (std::vector<std::string>{"Cards.Scene_Ghosts_1", "Cards.Scene_Space_2", "0", "1", "2", "3"}));
    CardUnit& open = *all[0];
    EXPECT_TRUE(open.isOpenedCard);
    ASSERT_NE(open.image->sprite(), nullptr);
    EXPECT_FLOAT_EQ(open.image->object().getComponent<engine::AspectRatioFitter>()->aspectRatio(),
                    30.0f / 20.0f);
    // The closed card and the four placeholders behave alike: neither open nor pressable.
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_FALSE(all[i]->isOpenedCard) << i;
        EXPECT_FALSE(all[i]->object().getComponent<engine::Button>()->interactable()) << i;
    }
    std::vector<DirectionEnum> directions;
    for (CardUnit* t : all)
        directions.push_back(t->EntryDirection);
    using D = DirectionEnum;
    // Tiles enter from alternating sides, beginning with RIGHT, and placeholders keep the pattern
    // going.
    EXPECT_EQ(directions, (std::vector<D>{D::RIGHT, D::LEFT, D::RIGHT, D::LEFT, D::RIGHT, D::LEFT}));
    open.press->OnEndAnimation.invoke();
    step(20);
    EXPECT_NE(popUps->getComponentInChildren<ShowCardPopUp>(true), nullptr);
}

TEST_F(Cards, ViewerHidesWithoutItsPictureAndPlaysTheVideoCard) {
    CardsController::SetStateCard("Cards.Scene_Epic_1", true);
    // With no picture passed in, the viewer turns to the cached file. There is none, so it logs
    // the message and goes away although the card is recorded as open.
    ShowCardPopUp::ShowWonCard("Cards.Scene_Epic_1", nullptr, nullptr);
    step(30);
    EXPECT_EQ(popUps->getComponentInChildren<ShowCardPopUp>(true), nullptr) << "no cached picture: it hides";
    EXPECT_TRUE(log.contains(" Card file not find "));

    CardsController::SetStateCard(ShowCardPopUp::VideoCardKey, true);
    ShowCardPopUp::ShowWonCard(ShowCardPopUp::VideoCardKey, picture(40, 60, 10), picture(20, 30, 10));
    step(20);
    ShowCardPopUp* viewer = popUps->getComponentInChildren<ShowCardPopUp>(true);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->videoPlayer->isPlaying);
    // The card's key doubles as the clip name.
    EXPECT_EQ(viewer->videoPlayer->clip, ShowCardPopUp::VideoCardKey);
    EXPECT_TRUE(viewer->cardVideo->object().activeSelf());
    // The still image stays hidden even though a picture was passed in, so the video is not
    // covered.
    EXPECT_FALSE(viewer->cardImage->object().activeSelf());
}

TEST_F(Cards, EightCardsMakeEightTiles) {
    for (int i = 1; i <= 8; ++i)
        CardsController::SetStateCard("Cards.Scene_Eight_" + std::to_string(i), i % 2 == 0);
    openCollection();
    // Eight cards are more than the six tiles of a short collection, so no placeholder is added.
    // Closed cards get a tile too, as every second one here is open.
    EXPECT_EQ(tiles().size(), 8u);
}

} // namespace
} // namespace rewards_test
