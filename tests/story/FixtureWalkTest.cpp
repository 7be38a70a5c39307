// The hand-written chapter fixture read and walked through every branch of every choice and
// both outputs of every condition; each path ends where the flow says a chapter ends.
#include "FixtureFiles.h"
#include "FlowBuilders.h"
#include "FlowWalker.h"
#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace flowtest;
using ::testing::UnorderedElementsAre;

namespace {

struct Book {
    AJLinkerMeta meta;
    AJLinkerOutputBase base;
    AJLinkerOutputChapterFlow flow;
    BookContentFiles strings;

    Book() {
        auto m = ReadBookMeta(fixtureText("walk_meta.json"));
        auto b = ReadBookBase(fixtureText("walk_base.json"));
        auto f = ReadChapterFlow(fixtureText("walk_chapter.json"));
        auto s = ReadBookStrings(fixtureText("walk_strings.json"));
        if (!m || !b || !f || !s) throw std::runtime_error("fixture does not read");
        meta = *m;
        base = *b;
        flow = *f;
        strings.ChapterStrings = *s;
    }
    FlowWalkReport walk() const {
        WalkOptions options;
        options.strings = &strings;
        options.meta = &meta;
        return WalkChapter(base, flow, meta.ChaptersEntryPoints.at(0), options);
    }
};

std::string describe(const FlowWalkReport& report) {
    std::string text;
    for (const auto& end : report.ends)
        text += std::string(WalkEndName(end.kind)) + "@" + end.objectId + " " + end.message + "\n";
    for (const auto& problem : report.problems)
        text += "problem: " + problem + "\n";
    return text;
}

const WalkPathEnd& endAt(const FlowWalkReport& report, const std::string& id) {
    for (const auto& end : report.ends)
        if (end.objectId == id) return end;
    throw std::runtime_error("no path ended at " + id);
}

TEST(FixtureWalk, EveryWayIsTakenAndEveryPathEndsWhereTheFlowSays) {
    Book book;
    engine::log::Capture quiet;
    FlowWalkReport report = book.walk();
    SCOPED_TRACE(describe(report));

    EXPECT_TRUE(report.everyWayTaken());
    EXPECT_EQ(report.choices, (std::map<std::string, int>{{"F2", 3}, {"F9", 2}}));
    EXPECT_EQ(report.conditions, (std::map<std::string, int>{{"C1", 2}, {"C2", 2}}));
    EXPECT_TRUE(report.problems.empty());

    std::set<std::string> all;
    for (const auto& o : book.flow.Objects)
        all.emplace(o->Properties.Id);
    EXPECT_EQ(report.reached, all);

    // The last subchapter leads into the flow fragment; the epilogue sits in it directly.
    EXPECT_EQ(endAt(report, "F10").kind, WalkEnd::LeftSubchapter);
    EXPECT_EQ(endAt(report, "F11").kind, WalkEnd::LeftFlowFragment);
    EXPECT_EQ(endAt(report, "I4").kind, WalkEnd::EndOfBook);
    EXPECT_EQ(report.count(WalkEnd::Rejoined), 3); // C1 from options 2 and 3, C2 from C1's false output
    EXPECT_EQ(report.count(WalkEnd::Failed), 0);
    EXPECT_EQ(report.count(WalkEnd::Looped), 0);
    EXPECT_EQ(report.ends.size(), 6u);
}

TEST(FixtureWalk, EachWayIsPlayedFromTheVariablesSavedAtItsBranchPoint) {
    Book book;
    engine::log::Capture quiet;
    FlowWalkReport report = book.walk();
    SCOPED_TRACE(describe(report));

    // Option 0 gained trust; option 4 of the second choice credited gold just before "END".
    const auto& end = endAt(report, "I4").variables;
    EXPECT_EQ(end.at("General.Trust"), 1);
    EXPECT_EQ(end.at("General.MetFriend"), 1);
    EXPECT_EQ(end.at("Currency.Gold"), 5);
    EXPECT_EQ(end.at("General.Mood"), 0); // not a script type: read as 0

    // The other two options rejoin at C1, each with its own changes only.
    std::vector<StoryVariables> rejoinedAtC1;
    for (const auto& e : report.ends)
        if (e.kind == WalkEnd::Rejoined && e.objectId == "C1") rejoinedAtC1.push_back(e.variables);
    ASSERT_EQ(rejoinedAtC1.size(), 2u);
    std::sort(rejoinedAtC1.begin(), rejoinedAtC1.end(), [](const auto& a, const auto& b) {
        return a.at("Currency.Premium") < b.at("Currency.Premium");
    });
    EXPECT_EQ(rejoinedAtC1[0].at("Currency.Premium"), 98); // the ferryman took 2 hearts
    EXPECT_EQ(rejoinedAtC1[0].at("Currency.Keys"), 5);     // the ticket charge was stripped at load
    EXPECT_EQ(rejoinedAtC1[0].at("General.Trust"), 0);
    EXPECT_EQ(rejoinedAtC1[1].at("Currency.Gold"), 1);
    EXPECT_EQ(rejoinedAtC1[1].at("Music.Drama"), 1);
    EXPECT_EQ(rejoinedAtC1[1].at("Currency.Premium"), 100);
}

// Broken chapters the walker must catch rather than pass.
TEST(FixtureWalk, BrokenChaptersAreCaught) {
    struct Case {
        std::string name;
        void (*breakIt)(AJLinkerOutputChapterFlow&);
        WalkEnd expected;
    };
    auto find = [](AJLinkerOutputChapterFlow& flow, const std::string& id) -> AJObj& {
        // Objects are shared once read: the broken one replaces the original, and keeps it
        // (and so the file's storage its texts view).
        struct Broken {
            AJObjPtr source;
            AJObj object;
        };
        for (auto& o : flow.Objects)
            if (o->Properties.Id == id) {
                auto broken = std::make_shared<Broken>(Broken{o, *o});
                return *(o = AJObjPtr(broken, &broken->object));
            }
        throw std::runtime_error(id);
    };
    static decltype(find)* finder = &find;
    std::vector<Case> cases = {
        {"condition without a false output",
         [](auto& f) {
             auto& pins = (*finder)(f, "C1").Properties.OutputPins;
             pins = pins.first(pins.size() - 1);
         },
         WalkEnd::Failed},
        {"fragment leading nowhere", [](auto& f) { (*finder)(f, "F6").Properties.OutputPins = {}; },
         WalkEnd::Failed},
        {"connection to a missing object",
         [](auto& f) {
             auto& pins = (*finder)(f, "F7").Properties.OutputPins;
             std::vector<AJPin> changed(pins.begin(), pins.end());
             std::vector<AJConnection> connections(changed[0].Connections.begin(),
                                                   changed[0].Connections.end());
             connections[0].Target = "ghost";
             changed[0].Connections = flowtest::keepList(connections);
             pins = flowtest::keepList(changed);
         },
         WalkEnd::Failed},
        {"jump back to itself", [](auto& f) { (*finder)(f, "J1").Properties.Target = "F3"; },
         WalkEnd::Looped},
        {"subchapter without a way out", [](auto& f) { (*finder)(f, "D3").Properties.OutputPins = {}; },
         WalkEnd::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        c.breakIt(book.flow);
        engine::log::Capture quiet;
        FlowWalkReport report = book.walk();
        EXPECT_GE(report.count(c.expected), 1) << describe(report);
    }

    Book badScript;
    badScript.strings.ChapterStrings.Data["o3_sd"] = "gold >= nothing";
    engine::log::Capture quiet;
    EXPECT_THAT(badScript.walk().problems, UnorderedElementsAre("F2: option 2 script fails to parse"));
}

} // namespace
