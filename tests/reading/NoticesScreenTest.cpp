// The notices on the real screen of a sample book (ForestTale): a fragment that arrives
// during the pause after a location change, the karma plate's face by its borders (3 and 7
// in that book), and notices shown at once standing apart. The show step of a line switches its speaker's portrait on.
#include "support/ReadingScreenFixture.h"

#include "engine/ui/RectTransform.h"
#include "story/AInstruction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace readingtest;

namespace {

bool on(const engine::Ref<engine::Object>& o) {
    return o && o->activeInHierarchy();
}

engine::Rect drawn(const engine::Ref<engine::Object>& o) {
    return engine::RectTransform(*o).worldBounds();
}

bool meet(engine::Rect a, engine::Rect b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The screen rectangles of the notices shown, the consequences block and the notification
// first, then the resource plates.
std::vector<engine::Rect> shownNotices(UIBookInfo& s) {
    std::vector<engine::Rect> out;
    for (const engine::Ref<engine::Object>& o : {s.ConsequencesBlock, s.NotificationTF})
        if (on(o)) out.push_back(drawn(o));
    for (const IncreaseResEvent& plate : s.IncResEvents)
        if (on(plate.PlateTF)) out.push_back(drawn(plate.PlateTF));
    return out;
}

void expectApart(UIBookInfo& s) {
    const std::vector<engine::Rect> shown = shownNotices(s);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_FALSE(meet(shown[i], shown[j])) << i << " meets " << j;
}

const AJMetaCharacterData& character(ScreenWorld& world, const std::string& base) {
    for (const AJMetaCharacterData& c : world.bundles->Meta.Characters)
        if (c.BaseNameInAtlas == base) return c;
    ADD_FAILURE() << "no character " << base;
    static const AJMetaCharacterData none;
    return none;
}

// A second location change (the first one of a build never pauses), then Anna's line.
void lineDuringThePause(ScreenWorld& world, UIBookInfo& s) {
    const auto& locations = world.bundles->Meta.Locations;
    ASSERT_GE(locations.size(), 2u);
    s.ChangleLocation(locations[0].AID, false);
    s.ChangleLocation(locations[1].AID, false);
    ASSERT_FLOAT_EQ(s.ChangeLocationTimer, 1.5f);
    s.ShowDialogueFragment("Anna", character(world, "Anna"), EChEmotion::Happy, "Look at the river.", false);
}

TEST(NoticesScreen, LineArrivingDuringTheLocationPauseWaitsForItsEndPlusATenth) {
    ScreenWorld world;
    UIBookInfo& s = world.build();
    world.step(2);
    lineDuringThePause(world, s);
    EXPECT_FALSE(on(s.SecondCharacterRoot));
    world.clock.advance(1.55);
    EXPECT_FALSE(on(s.SecondCharacterRoot)) << "still waiting 0.05 s after the pause";
    world.clock.advance(0.1);
    EXPECT_TRUE(on(s.SecondCharacterRoot));
}

TEST(NoticesScreen, TapDuringTheLocationPauseShowsTheWaitingLineAtOnce) {
    ScreenWorld world;
    UIBookInfo& s = world.build();
    world.step(2);
    lineDuringThePause(world, s);
    world.step(3);
    world.ui->input().pointerDown({540, 960});
    world.ui->input().pointerUp({540, 960});
    world.step();
    EXPECT_TRUE(on(s.SecondCharacterRoot));
    EXPECT_LE(s.ChangeLocationTimer, 0);
    EXPECT_FALSE(s.ChangeLocationWaitingCor.running()) << "the delayed run is dropped";
}

TEST(NoticesScreen, NoticesShownTogetherStandApartAndEachAloneStandsAtItsOwnPlace) {
    ScreenWorld world;
    UIBookInfo& s = world.build();
    world.step(2);
    // Each alone first: where the template puts it.
    s.ShowNotification("Checkpoint saved");
    world.step();
    const engine::Rect notificationAlone = drawn(s.NotificationTF);
    world.clock.advance(2.1);
    ASSERT_FALSE(on(s.NotificationTF));
    s.ShowIncreaseResourcesBlock(0, 3);
    world.step();
    const engine::Rect plateAlone = drawn(s.IncResEvents.at(0).PlateTF);
    world.clock.advance(3.1);
    ASSERT_TRUE(s.IncResEvents.empty());

    // A remembered choice that saves a checkpoint and pays two currencies.
    s.ShowConsequencesBlock();
    s.ShowNotification("Checkpoint saved");
    s.ShowIncreaseResourcesBlock(0, 3);
    s.ShowIncreaseResourcesBlock(1, -2);
    world.step();
    ASSERT_EQ(shownNotices(s).size(), 4u);
    expectApart(s);
    EXPECT_LT(drawn(s.NotificationTF).yMax(), drawn(s.ConsequencesBlock).y) << "the notification stands below";

    // The notification's 2 s end first: the plates move up under the consequences block.
    world.clock.advance(2.1);
    ASSERT_FALSE(on(s.NotificationTF));
    ASSERT_EQ(shownNotices(s).size(), 3u);
    expectApart(s);
    const engine::Rect newest = drawn(s.IncResEvents.back().PlateTF);
    EXPECT_GT(newest.yMax(), notificationAlone.y) << "no room is kept for the gone notification";

    // With the consequences block gone too, a new plate stands where a lone one does.
    s.HideConsequencesBlock();
    world.clock.advance(1);
    ASSERT_TRUE(s.IncResEvents.empty());
    s.ShowIncreaseResourcesBlock(0, 1);
    world.step();
    EXPECT_EQ(drawn(s.IncResEvents.at(0).PlateTF), plateAlone);
}

TEST(NoticesScreen, KarmaPlateFaceFollowsTheBorders) {
    ScreenWorld world;
    world.open();
    world.step(2);
    UIBookInfo& s = *world.screen();
    ASSERT_TRUE(s.KarmaActive);
    ASSERT_TRUE(s.KarmaInfo);
    const KarmaUIInfo& karma = *s.KarmaInfo;
    ASSERT_EQ(karma.BadBorder, 3);
    ASSERT_EQ(karma.GoodBorder, 7);
    ASSERT_TRUE(karma.KarmaImg);
    struct Case {
        int value;
        size_t face; // bad, normal, good
    };
    for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{7, 1}, Case{8, 2}}) {
        SCOPED_TRACE(c.value);
        AInstruction set;
        set.Variable = karma.KarmaVariable;
        set.Value = c.value;
        set.ActionType = DInstuctionAction::Equal;
        ASSERT_TRUE(world.bc->FlowPlayer.ApplyInstruction(set));
        s.UpdateKarmaState();
        ASSERT_TRUE(karma.States[c.face]);
        EXPECT_EQ(karma.KarmaImg->sprite(), karma.States[c.face]);
    }
}

} // namespace
