// A flow that never pauses: the walk is iterative, so however long a run of objects without
// a line is, one tap never grows the stack; a loop without a line or a choice ends the
// chapter's reading with a content error that names the loop's objects.
#include "FlowBuilders.h"
#include "ReadingSessionFixture.h"

#include "engine/base/Log.h"
#include "story/BookFiles.h"

#include <gtest/gtest.h>

using namespace sessiontest;

namespace {

const char* kBookHeader = R"(
character Teller
  name: Narrator
location Glade
  id: 1
  sprite: t_glade
  ambience: t_birds
  name: Glade
var Currency.Gold = 0
allow loop
)";

TEST(NeverPausingFlow, ALoopThroughACheckpointAnInstructionAndAJumpEndsTheReading) {
    auto content = compileBook(std::string(kBookHeader) + R"(
chapter 1
  subchapter at Glade
    Teller: Before the loop.
    label Top
    checkpoint
    do Currency.Gold += 1
    jump Top
)");
    engine::log::Capture log;
    Session s(*content);
    s.open();
    ASSERT_EQ(s.lastText(), "Before the loop.");
    ASSERT_TRUE(s.screen().shown);
    EXPECT_THROW(s.tap(), FlowContentError);
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "without a line or a choice"));
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "looping through"));
    EXPECT_FALSE(s.screen().shown) << "the chapter's reading has ended";
}

TEST(NeverPausingFlow, ALongRunWithoutALineIsWalkedWithoutRecursion) {
    // 20,000 instructions in a row: a recursive walk needs a frame chain per object.
    std::string chapter = "\nchapter 1\n  subchapter at Glade\n    Teller: Start.\n";
    for (int i = 0; i < 20000; ++i)
        chapter += "    do Currency.Gold += 1\n";
    chapter += "    Teller: Done.\n";
    auto content = compileBook(std::string(kBookHeader) + chapter);
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    ASSERT_EQ(s.lastText(), "Start.");
    s.tap();
    EXPECT_EQ(s.lastText(), "Done.");
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Gold"), 20000);
}

} // namespace

namespace {

using namespace flowtest;

class PausingHost : public IFlowPlayerHost {
  public:
    void EndCurrentChapter() override {}
    std::string GetBookID() const override { return "Book1"; }
    int GetCurrentChapterN() const override { return 1; }
    std::string GetCurrentChapterVersion() const override { return ""; }
    std::optional<KarmaIndicator> GetKarmaIndicator() const override { return std::nullopt; }
    bool IsRewardButtonMarked() const override { return false; }
    float GetCostRewardButtonChoise() const override { return 1; }
    void ClearRewardButtonMark() override {}
};

// Moves asked for inside a handler are made in the order asked, each from where the one
// before it left the player, and what waits for the walk sees them all made.
TEST(NeverPausingFlow, MovesAskedForByAHandlerKeepTheirOrder) {
    BookContentFiles book;
    for (AJObj o :
         {container(AJType::FlowFragment, "FF", "", {"D"}), container(AJType::Dialogue, "D", "FF", {"q"}),
          fragment("q", "D", {"a", "b"}), fragment("a", "D", {"x"}), fragment("b", "D", {"y"}),
          fragment("x", "D", {"z"}), fragment("y", "D", {"z"}), fragment("z", "D", {})})
        book.ChapterFlow.Objects.push_back(std::make_shared<AJObj>(std::move(o)));
    PausingHost host;
    AJFlowPlayer player{{&book, nullptr, nullptr, nullptr}};
    std::vector<std::string> reached;
    std::string settledAt;
    player.Init("Book1", &host,
                [&](const AJObjRef& o) {
                    reached.emplace_back(o->Properties.Id);
                    if (IsContainer(o->EType)) player.Play(0);
                    if (o->Properties.Id == "q") {
                        // A choice taken inside the walk: the option, then on from it.
                        player.Play(1);
                        player.Play(0);
                        player.WhenSettled([&] { settledAt = player.CurrentObj()->Properties.Id; });
                    }
                },
                {}, {});
    player.LoadChapterObjects();
    player.Load("FF");
    EXPECT_EQ(reached, (std::vector<std::string>{"FF", "D", "q", "b", "y"}));
    EXPECT_EQ(settledAt, "y");
}

} // namespace
