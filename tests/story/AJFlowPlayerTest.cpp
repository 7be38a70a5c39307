// The flow player's walk over pins, conditions and jumps, its chapter ends, and its story
// variable table.
#include "story/AJFlowPlayer.h"

#include "FlowBuilders.h"
#include "engine/base/Log.h"
#include "story/BookFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace flowtest;
using ::testing::ElementsAre;

namespace {

// Drives AJFlowPlayer over small hand-built chapters and variable tables, checking where it
// stands, what it hands out and what it throws. In the walk tests start() fills the book's
// records, wires handlers that log into events and loads the table; Load then sets the current
// object and Play follows one of its links. Host and Solver take the places of the session and the
// recovery, counting chapter ends and keeping failure records. The variable tests need no walk:
// Init alone builds their table from the base file and the balances, so they pass a null host.
class Host : public IFlowPlayerHost {
  public:
    int chapterEnds = 0;
    void EndCurrentChapter() override { ++chapterEnds; }
    std::string GetBookID() const override { return "Book1"; }
    // The recovery test expects this 3 as the chapter number in the record of a failed Load.
    int GetCurrentChapterN() const override { return 3; }
    std::string GetCurrentChapterVersion() const override { return "v7"; }
    std::optional<KarmaIndicator> GetKarmaIndicator() const override { return std::nullopt; }
    bool IsRewardButtonMarked() const override { return false; }
    float GetCostRewardButtonChoise() const override { return 1; }
    void ClearRewardButtonMark() override {}
};

class Solver : public IBookLoadSolver {
  public:
    std::vector<LoadBookException> records;
    void Activate(const std::string&, const LoadBookException& e) override { records.push_back(e); }
};

AJVariable var(std::string name, std::string type, std::string value) {
    return {std::move(name), std::move(type), std::move(value), ""};
}

class FlowPlayerTest : public ::testing::Test {
  protected:
    // Declared before the player, which is given pointers to the book and the solver: members are
    // destroyed in reverse order, so both outlive it.
    BookContentFiles book;
    Host host;
    Solver solver;
    AJFlowPlayer player{{&book, nullptr, nullptr, &solver}};
    std::vector<std::string> events; // "b:<ids>" for branches, "p:<id>" for paused

    // Replaces the chapter's objects but not the shared ones, so a test that needs SharedObjs sets
    // them before calling this. The balances are in the order keys, premium, ruby. Nothing is
    // current afterwards until the test calls Load.
    void start(std::vector<AJObj> objects, SafeCurrenciesData balances = {1, 2, 3}) {
        book.ChapterFlow.Objects.clear();
        for (AJObj& o : objects)
            book.ChapterFlow.Objects.push_back(std::make_shared<AJObj>(std::move(o)));
        player.Init(
            "Book1", &host,
            [this](const AJObjRef& o) { events.push_back("p:" + std::string(o->Properties.Id)); },
            [this](const std::vector<AJObjRef>& branches) {
                // Every id gets a comma after it, so two branches read "b:a,b," and an object
                // without successors still leaves a bare "b:".
                std::string ids = "b:";
                for (const auto& b : branches)
                    ids.append(b->Properties.Id).append(",");
                events.push_back(ids);
            },
            balances);
        player.LoadChapterObjects();
    }
    std::string current() const {
        return std::string(player.CurrentObj() ? player.CurrentObj()->Properties.Id : "<none>");
    }
};

// A chapter: FF -> D1 (f1 -> f2 -> back to D1) -> D2 (f3 -> D2) -> FF.
std::vector<AJObj> twoSubchapters() {
    // The links back to an object's own container are what the leaving tests rest on: f2 names D1,
    // f3 names D2, and D2 names FF. Changing a parent here turns such a link from leaving a
    // container into entering one.
    return {container(AJType::FlowFragment, "FF", "", {"D1"}),
            container(AJType::Dialogue, "D1", "FF", {"f1"}, {"D2"}),
            fragment("f1", "D1", {"f2"}),
            fragment("f2", "D1", {"D1"}),
            container(AJType::Dialogue, "D2", "FF", {"f3"}, {"FF"}),
            fragment("f3", "D2", {"D2"})};
}

TEST_F(FlowPlayerTest, ContainersLeadInsideAndEveryObjectIsHandedOutAfterItsBranches) {
    start(twoSubchapters());
    player.Load("FF");
    player.Play(0); // D1
    player.Play(0); // f1
    // Load and both Play calls add a pair, branches first and then the object itself. A
    // container's branch is its first inner object, so FF offers D1 and D1 offers f1, although D1
    // also has an output to D2.
    EXPECT_THAT(events, ElementsAre("b:D1,", "p:FF", "b:f1,", "p:D1", "b:f2,", "p:f1"));
}

TEST_F(FlowPlayerTest, LeavingASubchapterGoesOnToTheNextAndLeavingTheLastEndsTheChapter) {
    start(twoSubchapters());
    player.Load("f2");
    // D1 is f2's own container, so the player does not stop on it but follows D1's output on to
    // D2, all within one Play.
    player.Play(0); // f2 -> D1: left the subchapter, enters D2 (its first inner object is the successor)
    EXPECT_EQ(current(), "D2");
    ASSERT_EQ(player.CurrentObjBranches().size(), 1u);
    EXPECT_EQ(player.CurrentObjBranches()[0]->Properties.Id, "f3");
    EXPECT_EQ(host.chapterEnds, 0);

    player.Play(0); // f3
    events.clear();
    // Two containers are left in a row: D2 is f3's own, and D2's output names FF, which is D2's
    // own. With no container left to go on from, the host is told once and the current object
    // stays f3.
    player.Play(0); // f3 -> D2 -> FF: the chapter ends, nothing is handed out
    EXPECT_EQ(host.chapterEnds, 1);
    EXPECT_EQ(current(), "f3");
    EXPECT_TRUE(events.empty());
}

TEST_F(FlowPlayerTest, LeavingTheFlowFragmentEndsTheChapter) {
    // The same rule one level up: f1 sits directly in the flow fragment, so a single link back to
    // FF is enough to end the chapter.
    start({container(AJType::FlowFragment, "FF", "", {"f1"}), fragment("f1", "FF", {"FF"})});
    player.Load("f1");
    player.Play(0);
    EXPECT_EQ(host.chapterEnds, 1);
    EXPECT_EQ(current(), "f1");
}

TEST_F(FlowPlayerTest, ReachingAFlowFragmentFromOutsideItDoesNotEndTheChapter) {
    // Only a connection to the current object's own container leaves it.
    start({container(AJType::FlowFragment, "FF", "", {"D1"}), container(AJType::Dialogue, "D1", "FF", {"f1"}),
           fragment("f1", "D1", {"FF"})});
    // Here f1's container is D1, so FF is an ordinary target and becomes the current object, in
    // contrast to the test above where the same link ended the chapter.
    player.Load("f1");
    player.Play(0);
    EXPECT_EQ(host.chapterEnds, 0);
    EXPECT_EQ(current(), "FF");
}

TEST_F(FlowPlayerTest, ConditionOutputsAreItsPinsNotItsBranches) {
    start({condition("c", "D", "x", "yes", "no"), fragment("yes", "D", {}), fragment("no", "D", {})});
    player.Load("c");
    ASSERT_EQ(player.CurrentObjBranches().size(), 1u); // only pin 0's targets
    // Index 1 lies outside the one-entry branch list and still works, because for a condition the
    // index picks an output pin: 0 leads to "yes", 1 to "no". Checking the index against
    // CurrentObjBranches would make the second outcome unreachable.
    player.Play(1);
    EXPECT_EQ(current(), "no");
    player.Load("c");
    player.Play(0);
    EXPECT_EQ(current(), "yes");
}

TEST_F(FlowPlayerTest, JumpGoesToItsTargetWhateverTheIndex) {
    start({jump("j", "D", "far"), fragment("far", "D", {})});
    player.Load("j");
    // The jump has a single target, so an index of 5, which would be a lookup error on a fragment,
    // is ignored.
    player.Play(5);
    EXPECT_EQ(current(), "far");
}

TEST_F(FlowPlayerTest, ChoiceBranchesAreTakenByIndexAndAMissingOneIsALookupError) {
    start({fragment("q", "D", {"a", "b"}), fragment("a", "D", {}), fragment("b", "D", {})});
    player.Load("q");
    events.clear();
    // With two branches the valid indexes are 0 and 1. Both misses, one past the end and one
    // negative, must throw before anything changes: no event is logged and q stays current, so the
    // valid Play(1) below still starts from q.
    EXPECT_THROW(player.Play(2), FlowLookupError);
    EXPECT_THROW(player.Play(-1), FlowLookupError);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(current(), "q");
    player.Play(1);
    EXPECT_EQ(current(), "b");
    // An object without output pins, or whose pin 0 has no connections, has no successors.
    EXPECT_TRUE(player.CurrentObjBranches().empty());
    EXPECT_THROW(player.Play(0), FlowLookupError);
}

TEST_F(FlowPlayerTest, ABrokenLinkLeavesThePlayerWhereItWas) {
    start({fragment("a", "D", {"b"}), fragment("b", "D", {"ghost"})});
    player.Load("a");
    events.clear();
    // The link from a to b is sound; it is b's own link to "ghost" that fails. The successors of
    // the target are thus looked up before the player moves or calls a handler, otherwise b would
    // be current, or half handed out, when the exception leaves.
    EXPECT_THROW(player.Play(0), FlowLookupError);
    EXPECT_EQ(current(), "a");
    EXPECT_TRUE(events.empty());
}

TEST_F(FlowPlayerTest, LinksToMissingIdsFailAtEveryPassNotOnlyTheFirst) {
    start({jump("j", "D", "ghost"), condition("c", "D", "x", "f", "ghost"), fragment("f", "D", {})});
    // The second pass guards against a failed lookup being remembered as if it had been resolved.
    for (int pass = 0; pass < 2; ++pass) {
        // Loading j succeeds although its target is missing; the gap shows up when the jump is
        // played.
        player.Load("j");
        EXPECT_THROW(player.Play(0), FlowLookupError);
        EXPECT_EQ(current(), "j");
        // Loading c resolves pin 0, whose target f exists. The missing target behind pin 1 throws
        // when that pin is played, and the failure leaves pin 0 usable.
        player.Load("c");
        EXPECT_THROW(player.Play(1), FlowLookupError);
        EXPECT_EQ(current(), "c");
        player.Play(0);
        EXPECT_EQ(current(), "f");
    }
}

// A place kept from an earlier load is taken only while the table holds the id there: after
// a reload that moved the objects, or for a place out of the table, the id decides.
TEST_F(FlowPlayerTest, ALoadTakesAKeptPlaceOnlyWhileItHoldsTheId) {
    start({fragment("a", "D", {"b"}), fragment("b", "D", {}), fragment("c", "D", {})});
    player.Load("b");
    const uint32_t bAt = player.CurrentPlace();
    // The place belongs to b while the id says a, so the hint must be dropped and a found by its
    // id.
    player.Load("a", bAt);
    EXPECT_EQ(current(), "a");
    player.Load("b", bAt);
    EXPECT_EQ(current(), "b");
    EXPECT_EQ(player.CurrentPlace(), bAt);
    // The table has three objects, so 1000 must be rejected by range before it is used to read an
    // entry.
    player.Load("c", 1000);
    EXPECT_EQ(current(), "c");
    book.ChapterFlow.Objects = {std::make_shared<AJObj>(fragment("c", "D", {})),
                                std::make_shared<AJObj>(fragment("a", "D", {"b"})),
                                std::make_shared<AJObj>(fragment("b", "D", {}))};
    player.LoadChapterObjects();
    player.Load("b"); // the old place of b holds another object now
    const uint32_t newBAt = player.CurrentPlace();
    // Guards the test itself: if b had kept its place after the reload, the old one would be right
    // by chance and the stale case below would check nothing.
    ASSERT_NE(newBAt, bAt);
    player.Load("c");
    player.Load("b", bAt);
    EXPECT_EQ(current(), "b");
    EXPECT_EQ(player.CurrentPlace(), newBAt);
    EXPECT_EQ(player.CurrentObj(), player.GetObjectByID("b"));
    // A place that is within the table does not rescue an unknown id.
    EXPECT_THROW(player.Load("ghost", bAt), FlowLookupError);
}

TEST_F(FlowPlayerTest, AfterAReloadTheCurrentObjectGoesOnByIdInTheNewTable) {
    start({fragment("a", "D", {"b"}), fragment("b", "D", {"a"})});
    player.Load("a");
    // Holding the reference keeps the old b alive for the identity check below, after the records
    // that owned it are replaced.
    const AJObjRef oldB = player.CurrentObjBranches().at(0);
    // The new table holds the same ids at other places, linked otherwise.
    book.ChapterFlow.Objects = {std::make_shared<AJObj>(fragment("c", "D", {})),
                                std::make_shared<AJObj>(fragment("a", "D", {"c"})),
                                std::make_shared<AJObj>(fragment("b", "D", {"c"}))};
    player.LoadChapterObjects();
    player.Play(0); // the branch taken before the reload: the old b, whose "a" is now the new one
    EXPECT_EQ(player.CurrentObj(), oldB);
    ASSERT_EQ(player.CurrentObjBranches().size(), 1u);
    // The old b still carries its own links, but their ids are looked up in the new table, so its
    // branch is the new a and not the one it was first linked with.
    EXPECT_EQ(player.CurrentObjBranches()[0], player.GetObjectByID("a"));
    // From the old b to the new a, then to c: the new a leads to c, where the old one led back to
    // b. Ending on c shows that the walk has moved over to the new table.
    player.Play(0);
    player.Play(0);
    EXPECT_EQ(current(), "c");
}

TEST_F(FlowPlayerTest, TheObjectHandedToTheHandlerStaysItselfWhenTheHandlerClearsOrReloadsThePlayer) {
    // A reload with changed records drops the table the object was reached in: the walk
    // keeps it until it ends.
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reload" : "clear");
        start({fragment("a", "D", {"b"}), fragment("b", "D", {})});
        std::vector<std::string> seen;
        // A second Init swaps in a handler that changes the player from inside its own call. The
        // branches handler is left empty, which the player accepts.
        player.Init("Book1", &host,
                    [&](const AJObjRef& object) {
                        if (object->Properties.Id == "b") {
                            if (reload) {
                                book.ChapterFlow.Objects = {
                                    std::make_shared<AJObj>(fragment("b", "D", {"a"})),
                                    std::make_shared<AJObj>(fragment("a", "D", {}))};
                                player.LoadChapterObjects();
                            } else {
                                player.ClearCurrentObj();
                            }
                        }
                        // The count of connections tells the two objects called b apart: the old
                        // one has none, the new one has a link to a. Reading "b>0" after the
                        // reload therefore proves that the handler still holds the object it was
                        // called with.
                        seen.push_back(std::string(object->Properties.Id) + ">" +
                                       std::to_string(object->Properties.OutputPins[0].Connections.size()));
                    },
                    {}, {1, 2, 3});
        player.LoadChapterObjects();
        player.Load("a");
        player.Play(0);
        EXPECT_THAT(seen, ElementsAre("a>1", "b>0"));
        // Clearing inside the handler sticks: the walk does not set b as current again once the
        // handler returns.
        EXPECT_EQ(current(), reload ? "b" : "<none>");
        if (reload) {
            EXPECT_NE(player.CurrentObj(),
                      player.GetObjectByID("b")); // the old b, as one of an earlier table
            // The new b would have a as its branch, so an empty list shows that the branches too
            // are still those of the old b.
            EXPECT_TRUE(player.CurrentObjBranches().empty());
        }
    }
}

TEST_F(FlowPlayerTest, PlayersLoadingTheSameChapterFollowItsRecordsAsTheyAreAtEachLoad) {
    // The table kept with the chapter's records is shared, so a second player and every
    // reload must see each change of the records: an object added, one replaced, a shared
    // object added to the base.
    start({fragment("a", "D", {"b"}), fragment("b", "D", {"ghost"})});
    AJFlowPlayer other{{&book, nullptr, nullptr, &solver}};
    other.Init("Book1", &host, {}, {}, {1, 2, 3});
    auto reload = [&] {
        player.LoadChapterObjects();
        other.LoadChapterObjects();
    };
    // Goes through Load, so it reads the table the player last loaded and makes the object
    // current, which the Play calls after it rely on.
    auto branchesOf = [](AJFlowPlayer& p, const std::string& id) {
        p.Load(id);
        std::string ids;
        for (const AJObjRef& branch : p.CurrentObjBranches())
            ids.append(branch->Properties.Id).append(",");
        return ids;
    };
    other.LoadChapterObjects();
    for (AJFlowPlayer* p : {&player, &other}) {
        EXPECT_EQ(branchesOf(*p, "a"), "b,");
        EXPECT_THROW(p->Play(0), FlowLookupError); // b leads to an id the chapter lacks
    }

    book.ChapterFlow.Objects.push_back(std::make_shared<AJObj>(fragment("ghost", "D", {})));
    // Adding a record does not reach a table already loaded; the object can be found after the
    // reload below.
    EXPECT_THROW(player.Load("ghost"), FlowLookupError); // not loaded yet
    reload();
    for (AJFlowPlayer* p : {&player, &other})
        EXPECT_EQ(branchesOf(*p, "b"), "ghost,");

    // The number of objects stays the same here, so a check for changes that compared sizes alone
    // would keep the stale table and still answer "b,".
    book.ChapterFlow.Objects[0] = std::make_shared<AJObj>(fragment("a", "D", {"ghost", "b"}));
    reload();
    for (AJFlowPlayer* p : {&player, &other})
        EXPECT_EQ(branchesOf(*p, "a"), "ghost,b,");

    book.Base.SharedObjs = {std::make_shared<AJObj>(fragment("s", "", {"a"}))};
    reload();
    for (AJFlowPlayer* p : {&player, &other})
        EXPECT_EQ(branchesOf(*p, "s"), "a,");

    // A duplicate id fails every load, not only the one that found it first.
    book.ChapterFlow.Objects.push_back(std::make_shared<AJObj>(fragment("b", "D", {})));
    EXPECT_THROW(player.LoadChapterObjects(), FlowContentError);
    EXPECT_THROW(other.LoadChapterObjects(), FlowContentError);
    // This player had found "a" before. After a failed load it no longer does, so the earlier
    // table is not kept as a fallback.
    EXPECT_THROW(other.Load("a"), FlowLookupError);
}

TEST_F(FlowPlayerTest, LoadingAMissingEntryGoesToTheRecoveryThenFails) {
    start(twoSubchapters());
    // The recovery gets its record and the exception still reaches the caller, so code that calls
    // Load has to handle both.
    EXPECT_THROW(player.Load("nowhere"), FlowLookupError);
    ASSERT_EQ(solver.records.size(), 1u);
    EXPECT_EQ(solver.records[0].BookID, "Book1");
    EXPECT_EQ(solver.records[0].ChapterN, 3);
    EXPECT_EQ(solver.records[0].ObjectName, "");
    EXPECT_EQ(solver.records[0].Type, LoadBookExceptionTypeE::NoAObjectInBundle);
    EXPECT_TRUE(events.empty());
    // With nothing current the two getters differ: this one gives an empty result, while
    // GetCurrentObjectTechId throws.
    EXPECT_FALSE(player.GetCurrentObjectId());
    EXPECT_THROW(player.GetCurrentObjectTechId(), FlowLookupError);
}

TEST_F(FlowPlayerTest, ReplayHandsTheCurrentObjectOutAgainAndPlayWithoutOneDoesNothing) {
    start(twoSubchapters());
    // The chapter is loaded but nothing is current yet. This is silent, unlike a wrong index on a
    // current object, which throws.
    player.Play(0);
    EXPECT_TRUE(events.empty());
    player.Load("f1");
    events.clear();
    // Both handlers are called again, in the same order as on arrival, and the player does not
    // move.
    player.ReplayCurrentObj();
    EXPECT_THAT(events, ElementsAre("b:f2,", "p:f1"));
    player.ClearCurrentObj();
    EXPECT_FALSE(player.GetCurrentObjectId());
}

TEST_F(FlowPlayerTest, TicketChargesAreRemovedFromEveryExpressionAtChapterLoad) {
    // Shared objects go through the same removal as the chapter's. This one consists of the charge
    // alone, so its expression ends up empty, but the object stays in the table.
    book.Base.SharedObjs = {std::make_shared<AJObj>(instruction("shared", "", "Currency.Keys -= 1;", {}))};
    start({instruction("i", "D", "Currency.Keys -= 1;General.A += 1;Currency.Keys -= 1;Currency.Keys -= 2;",
                       {})});
    // The first and third statements match the one-key charge and go, wherever they stand in the
    // expression; the charge of two keys differs and stays. What is left keeps its order.
    EXPECT_EQ(player.GetObjectByID("i")->Properties.Expression, "General.A += 1;Currency.Keys -= 2;");
    EXPECT_EQ(player.GetObjectByID("shared")->Properties.Expression, "");
    // The content record itself is left alone, so a second load builds the same table.
    EXPECT_NE(book.ChapterFlow.Objects[0]->Properties.Expression.find("Keys -= 1"), std::string::npos);
    player.LoadChapterObjects();
    // One chapter object and one shared object: a reload replaces the table and does not append to
    // it.
    EXPECT_EQ(player.ObjectsList().size(), 2u);
}

TEST_F(FlowPlayerTest, AnIdTwiceAcrossChapterAndSharedObjectsFailsTheLoad) {
    book.Base.SharedObjs = {std::make_shared<AJObj>(object(AJType::Entity, "x", ""))};
    // The chapter's fragment and the shared entity have different types, yet they share one table
    // of ids, so neither can hide the other and the load throws from within start().
    EXPECT_THROW(start({fragment("x", "D", {})}), FlowContentError);
}

TEST_F(FlowPlayerTest, ObjectQueriesReadTheTableAndUnknownIdsAreLookupErrors) {
    AJObj speaker = object(AJType::Entity, "ch", "");
    speaker.Properties.DisplayName = "name_key";
    speaker.Type = "Entity";
    book.Base.SharedObjs = {std::make_shared<AJObj>(speaker)};
    // With no chapter objects the table holds the shared ones alone, and the queries work without
    // any current object.
    start({});
    EXPECT_EQ(player.GetSpeakerDisplayName("ch"), "name_key");
    EXPECT_EQ(player.GetETypeByID("ch"), AJType::Entity);
    EXPECT_EQ(player.GetObjectByID("ch")->ToString(), "ch name_key Entity");
    EXPECT_THROW(player.GetLoactionDisplayName("nope"), FlowLookupError);
}

struct VariableCase {
    // The expected number is what an int table can hold: booleans become 1 or 0, and types it does
    // not know become 0.
    std::string type, value;
    int expected;
};

class VariableTypeTest : public ::testing::TestWithParam<VariableCase> {};

TEST_P(VariableTypeTest, BaseFileValuesReadAsTheirType) {
    const auto& c = GetParam();
    BookContentFiles book;
    book.Base.GlobalVariables = {{"General", "", {var("V", c.type, c.value)}}};
    AJFlowPlayer player({&book});
    // Has to exist before Init, because the message about an unknown type is logged while the
    // table is being built.
    engine::log::Capture capture;
    player.Init("b", nullptr, {}, {}, {});
    // A variable is addressed by its namespace and name joined with a dot, here "General" and "V".
    EXPECT_EQ(player.GetVariableValueByName("General.V"), c.expected);
    EXPECT_TRUE(player.IsGlobalVariableExist("General.V"));
    // An unknown type is not fatal: the variable still exists with the value 0 and an error is
    // logged. The two known types must not log it.
    bool unknownType = c.type != "Integer" && c.type != "Boolean";
    EXPECT_EQ(capture.contains(engine::log::Level::Error, "UNEXPECTED VARIABLE TYPE"), unknownType);
}

INSTANTIATE_TEST_SUITE_P(
    Types, VariableTypeTest,
    ::testing::Values(VariableCase{"Integer", "42", 42}, VariableCase{"Integer", "-7", -7},
                      VariableCase{"Boolean", "True", 1}, VariableCase{"Boolean", "FALSE", 0},
                      VariableCase{"Boolean", "true", 1}, VariableCase{"Float", "2.5", 0},
                      VariableCase{"String", "hello", 0}));

TEST(FlowPlayerVariables, ValuesThatDoNotReadAsTheirTypeOrDuplicatesFailTheBuild) {
    struct Case {
        std::vector<AJNamespace> spaces;
    };
    // Text that is no number, a number beyond a 32-bit int, a word that is no boolean, a name
    // twice in one namespace even under another type, and a name twice across two namespaces
    // called G.
    std::vector<Case> cases = {
        {{{"G", "", {var("A", "Integer", "abc")}}}},
        {{{"G", "", {var("A", "Integer", "99999999999")}}}},
        {{{"G", "", {var("A", "Boolean", "yes")}}}},
        {{{"G", "", {var("A", "Integer", "1"), var("A", "Boolean", "true")}}}},
        {{{"G", "", {var("A", "Integer", "1")}}, {"G", "", {var("A", "Integer", "2")}}}},
    };
    for (const auto& c : cases) {
        BookContentFiles book;
        book.Base.GlobalVariables = c.spaces;
        AJFlowPlayer player({&book});
        // A known type with an unreadable value throws, where an unknown type merely logs and
        // reads as 0.
        EXPECT_THROW(player.Init("b", nullptr, {}, {}, {}), FlowContentError);
    }
}

TEST(FlowPlayerVariables, BalancesWinOverBaseFileAndSnapshotValues) {
    BookContentFiles book;
    book.Base.GlobalVariables = {
        {"Currency", "", {var("Premium", "Integer", "100"), var("Gold", "Integer", "5")}},
        {"General", "", {var("Trust", "Integer", "0")}}};
    AJFlowPlayer player({&book});
    player.UpdateBookVariables(nullptr, {1, 1, 1}); // no table yet: nothing happens
    EXPECT_TRUE(player.GetBookVariables().empty());

    // The balances are keys 4, premium 9, ruby 2. Premium overwrites the 100 of the base file,
    // while Keys and Ruby, which that file does not declare, are added to the table.
    player.Init("b", nullptr, {}, {}, {4, 9, 2});
    EXPECT_EQ(player.GetVariableValueByName("Currency.Premium"), 9);
    EXPECT_EQ(player.GetVariableValueByName("Currency.Keys"), 4);
    EXPECT_EQ(player.GetVariableValueByName("Currency.Ruby"), 2);

    std::map<std::string, int> snapshot = {
        {"Currency.Premium", 500}, {"Currency.Keys", 70}, {"General.Trust", 3}, {"Old.Removed", 1}};
    // Trust takes the snapshot's 3. The snapshot's 500 and 70 lose to the balances passed along,
    // 11 and 6, so restoring an old state cannot bring back spent currency. A name the table lacks
    // is dropped and not added.
    player.UpdateBookVariables(&snapshot, {6, 11, 0});
    EXPECT_EQ(player.GetVariableValueByName("Currency.Premium"), 11);
    EXPECT_EQ(player.GetVariableValueByName("General.Trust"), 3);
    // Gives keys, then premium; the ruby balance is not part of it and is read by name.
    EXPECT_THAT(player.GetPremiumVars(), ElementsAre(6, 11));
    EXPECT_FALSE(player.IsGlobalVariableExist("Old.Removed"));

    // Taken before the lookup of an unknown name, which must answer 0 without creating an entry,
    // as a plain map index would.
    size_t count = player.GetBookVariables().size();
    EXPECT_EQ(player.GetVariableValueByName("No.Such"), 0);
    EXPECT_EQ(player.GetBookVariables().size(), count);
}

// Snapshots skip copying a table whose version they hold: the version must move with every
// change of a value and with nothing else, and never repeat across players.
TEST(FlowPlayerVariables, TheVersionMovesWithEveryChangeAndOnlyThen) {
    BookContentFiles book;
    book.Base.GlobalVariables = {{"Currency", "", {var("Gold", "Integer", "5")}},
                                 {"General", "", {var("Trust", "Integer", "0")}}};
    AJFlowPlayer player({&book}), other({&book});
    player.Init("b", nullptr, {}, {}, {4, 9, 2});
    other.Init("b", nullptr, {}, {}, {4, 9, 2});
    EXPECT_NE(player.VariablesVersion(), 0u);
    // A version that counted from the same start in every table would be equal here and let a
    // snapshot of one player pass for the other's.
    EXPECT_NE(player.VariablesVersion(), other.VariablesVersion()); // same values, two tables

    uint64_t seen = player.VariablesVersion();
    // Moves its own mark forward on every call, so each check covers just the step since the
    // previous one.
    auto moved = [&] {
        const bool changed = player.VariablesVersion() != seen;
        seen = player.VariablesVersion();
        return changed;
    };
    player.SetPremiumVars({4, 9, 2});
    EXPECT_FALSE(moved()) << "the same balances";
    player.SetPremiumVars({4, 10, 2});
    EXPECT_TRUE(moved()) << "a new balance";
    std::map<std::string, int> same = {{"General.Trust", 0}}, trust = {{"General.Trust", 3}};
    player.UpdateBookVariables(&same, {4, 10, 2});
    EXPECT_FALSE(moved()) << "a snapshot of the same values";
    // The balances equal those already set, so the change can come from Trust alone, going from 0
    // to 3.
    player.UpdateBookVariables(&trust, {4, 10, 2});
    EXPECT_TRUE(moved()) << "a snapshot with another value";
    // Trust is 3 after the snapshot above, so the instruction is applied and reports success but
    // changes nothing. Counting applied instructions instead of changed values would fail here.
    AInstruction unchanged("General.Trust = 3", player.GetBookVariables(), {});
    ASSERT_TRUE(player.ApplyInstruction(unchanged));
    EXPECT_FALSE(moved()) << "an instruction that writes the value it finds";
    AInstruction raise("Currency.Gold += 1", player.GetBookVariables(), {});
    ASSERT_TRUE(player.ApplyInstruction(raise));
    EXPECT_TRUE(moved()) << "an instruction that changes a value";
    EXPECT_EQ(player.GetVariableValueByName("Currency.Gold"), 6);
}

// Values copied under the table's names version are restored pair by pair, without matching
// names; a copy from another table of as many names must still be restored by name. The
// balances' entries are kept per table and must follow a table built again.
TEST(FlowPlayerVariables, ValuesPairUpOnlyUnderTheNamesTheyWereCopiedWith) {
    BookContentFiles book, otherBook;
    book.Base.GlobalVariables = {{"Currency", "", {var("Gold", "Integer", "5")}},
                                 {"General", "", {var("Trust", "Integer", "0")}}};
    otherBook.Base.GlobalVariables = {{"Currency", "", {var("Gold", "Integer", "5")}},
                                      {"General", "", {var("Zeal", "Integer", "0")}}};
    AJFlowPlayer player({&book}), other({&otherBook});
    player.Init("b", nullptr, {}, {}, {4, 9, 2});
    other.Init("b", nullptr, {}, {}, {4, 9, 2});
    const uint64_t names = player.VariableNamesVersion();
    EXPECT_NE(names, 0u);
    EXPECT_NE(names, other.VariableNamesVersion());
    // Keys goes from 4 to 5 and Gold from 5 to 6 below; both change values while the set of names
    // stays as it was built.
    player.SetPremiumVars({5, 9, 2});
    AInstruction raise("Currency.Gold += 1", player.GetBookVariables(), {});
    ASSERT_TRUE(player.ApplyInstruction(raise));
    EXPECT_EQ(player.VariableNamesVersion(), names) << "values are not names";

    std::map<std::string, int> elsewhere = other.GetBookVariables();
    // The sizes have to match for the test to mean anything: a different count would give the
    // foreign copy away without looking at the names version.
    ASSERT_EQ(elsewhere.size(), player.GetBookVariables().size());
    elsewhere["Currency.Gold"] = 8;
    elsewhere["General.Zeal"] = 3;
    // The version passed is that of the other table, so names must be matched. Gold exists in both
    // and takes 8; pairing by position would put Zeal's 3 into Trust, which has to stay 0.
    player.UpdateBookVariables(&elsewhere, {5, 9, 2}, other.VariableNamesVersion());
    EXPECT_EQ(player.GetVariableValueByName("Currency.Gold"), 8);
    EXPECT_EQ(player.GetVariableValueByName("General.Trust"), 0);
    EXPECT_FALSE(player.IsGlobalVariableExist("General.Zeal"));

    std::map<std::string, int> own = player.GetBookVariables();
    own["General.Trust"] = 7;
    const uint64_t version = player.VariablesVersion();
    // The version now matches this table, so the values may be paired in order. The copy already
    // holds the balances given here, 5, 9 and 2, so the whole table must equal it, with Trust at
    // 7.
    player.UpdateBookVariables(&own, {5, 9, 2}, names);
    EXPECT_EQ(player.GetBookVariables(), own);
    EXPECT_NE(player.VariablesVersion(), version);

    player.Init("b", nullptr, {}, {}, {1, 2, 3});
    EXPECT_NE(player.VariableNamesVersion(), names) << "a table built again";
    // After the rebuild these must land in the new table. An entry remembered from the old one
    // would leave the balances at 1, 2 and 3, or write to memory that is gone.
    player.SetPremiumVars({6, 7, 8});
    EXPECT_THAT(player.GetPremiumVars(), ElementsAre(6, 7));
    EXPECT_EQ(player.GetVariableValueByName("Currency.Ruby"), 8);
}

} // namespace
