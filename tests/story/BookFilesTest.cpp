// Reading the book files field by field: letter case of keys, kinds by number or name,
// missing and unknown keys, and the questions the meta file answers.
#include "story/BookFiles.h"

#include "FixtureFiles.h"
#include "FlowBuilders.h"
#include "engine/json/Json.h"
#include "story/AJFlowPlayer.h"
#include "story/BookFilesContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Every object key rewritten by `change`, except the keys of string maps ("Data").
nlohmann::json rekey(const nlohmann::json& tree, std::string (*change)(std::string), bool insideMap = false) {
    // Items of an array start again with insideMap false, so objects in a list have their keys
    // rewritten even when the list lies inside a string map.
    if (tree.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : tree)
            out.push_back(rekey(item, change));
        return out;
    }
    // Texts and numbers pass unchanged; a text value keeps its letter case because it may be an id
    // that other objects refer to.
    if (!tree.is_object()) return tree;
    nlohmann::json out = nlohmann::json::object();
    // The flag for the next level is taken from the key before it is changed. With lower,
    // {"Data":{"Line1":"x"}} becomes {"data":{"Line1":"x"}}: the name of the map changes, the keys
    // in it stay, since they are content. The same goes for "Version".
    for (const auto& [key, value] : tree.items())
        out[insideMap ? key : change(key)] = rekey(value, change, key == "Data" || key == "Version");
    return out;
}

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for a negative char, which a byte of non-ASCII text
    // can be.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Reads the fixture as it stands, then with its keys in lower and upper case, and compares the
// results written back as JSON, so one comparison serves all the file types without an equality
// operator of their own.
template <class Read> void expectSameInEveryLetterCase(const std::string& fixture, Read read) {
    auto tree = nlohmann::json::parse(flowtest::fixtureText(fixture));
    auto original = read(tree.dump());
    ASSERT_TRUE(original) << original.error();
    for (auto change : {&lower, &upper}) {
        auto variant = read(rekey(tree, change).dump());
        ASSERT_TRUE(variant) << variant.error();
        EXPECT_EQ(engine::json::write(*variant), engine::json::write(*original)) << fixture;
    }
}

TEST(BookFiles, KeysInAnyLetterCaseReadAsTheirMembers) {
    expectSameInEveryLetterCase("walk_chapter.json", ReadChapterFlow);
    expectSameInEveryLetterCase("walk_base.json", ReadBookBase);
    expectSameInEveryLetterCase("walk_meta.json", ReadBookMeta);
    expectSameInEveryLetterCase("walk_strings.json", ReadBookStrings);

    // Equal results would also come from a member lost in all the readings, so some values are
    // checked directly on the lower-case variant.
    auto flow = ReadChapterFlow(
        rekey(nlohmann::json::parse(flowtest::fixtureText("walk_chapter.json")), &lower).dump());
    ASSERT_TRUE(flow);
    ASSERT_EQ(flow->Objects.size(), 27u);
    const AJObj& question = *flow->Objects[3];
    EXPECT_EQ(question.Properties.Id, "F2");
    EXPECT_EQ(question.EType, AJType::DialogueFragment);
    EXPECT_THAT(SuccessorIds(question), ElementsAre("O1", "O2", "O3"));
    EXPECT_FLOAT_EQ(flow->Objects[2]->Properties.Color.r, 1.0f);
}

TEST(BookFiles, KindsReadAsNumberOrName) {
    struct Case {
        std::string etype;
        AJType expected;
    };
    // The kind is pasted in as raw JSON, which is why the names carry their own quotes. 8 is a
    // real kind, Other, and not a fallback for unknown numbers: 42 is refused in a later test.
    for (const Case& c : std::vector<Case>{{"0", AJType::FlowFragment},
                                           {"7", AJType::Jump},
                                           {"\"Jump\"", AJType::Jump},
                                           {"\"DialogueFragment\"", AJType::DialogueFragment},
                                           {"8", AJType::Other}}) {
        auto flow = ReadChapterFlow(R"({"Objects":[{"EType":)" + c.etype + R"(,"Properties":{"Id":"x"}}]})");
        ASSERT_TRUE(flow) << c.etype << ": " << flow.error();
        EXPECT_EQ(flow->Objects.at(0)->EType, c.expected) << c.etype;
    }
    EXPECT_FALSE(ReadChapterFlow(R"({"Objects":[{"EType":"NoSuchKind"}]})"));
    // Text cut off in the middle has to come back as a failed result, not as an exception.
    EXPECT_FALSE(ReadChapterFlow(R"({"Objects":[{"EType":4,"Properties":{"Id":)"));
}

TEST(BookFiles, MissingKeysLeaveMembersEmptyAndUnknownKeysAreIgnored) {
    // Unknown keys stand at three levels here: in the file, in the object and in its properties.
    // Connections and Attachments are null, which must read as an empty list just as a missing key
    // does.
    auto flow = ReadChapterFlow(R"({"Objects":[{"EType":4,"Surprise":{"a":1},"Properties":{
        "Id":"f","OutputPins":[{"Id":"p","Connections":null}],"Attachments":null,"Whatever":[1,2]}}],
        "Extra":true})");
    ASSERT_TRUE(flow) << flow.error();
    const AJObj& o = *flow->Objects.at(0);
    EXPECT_EQ(o.Type, "");
    EXPECT_EQ(o.Properties.TechnicalName, "");
    EXPECT_TRUE(o.Properties.Attachments.empty());
    EXPECT_TRUE(o.Properties.InputPins.empty());
    ASSERT_EQ(o.Properties.OutputPins.size(), 1u);
    EXPECT_TRUE(o.Properties.OutputPins[0].Connections.empty());
    EXPECT_FLOAT_EQ(o.Properties.Color.a, 0.f);
    EXPECT_TRUE(SuccessorIds(o).empty());
}

// Every reader branches on the kind, so an object without one is refused with a message
// naming it: no "EType" (the narrative tool writes only "Type"), a number that is no kind,
// or a null where an object belongs.
TEST(BookFiles, ObjectsWithoutAKindAreRefusedByName) {
    // The objects text follows a valid object in the list, and the message is compared whole.
    struct Case {
        std::string objects;
        std::string message;
    };
    // The type is named when the object has one, as for the Hub, and left out otherwise. A null
    // has no id to name, so its position is all the message can give.
    for (const Case& c : std::vector<Case>{
             {R"({"Type":"Hub","Properties":{"Id":"0x0100000000000ABC"}})",
              R"(Objects[1]: flow object "0x0100000000000ABC" (type "Hub") has no kind ("EType"))"},
             {R"({"EType":null,"Properties":{"Id":"h"}})",
              R"(Objects[1]: flow object "h" has no kind ("EType"))"},
             {R"({"EType":42,"Properties":{"Id":"h"}})",
              R"(Objects[1]: flow object "h" has the kind 42, which is no kind of flow object)"},
             {R"(null)", "Objects[1]: a null where a flow object belongs"},
         }) {
        // The valid jump in front puts the bad object at index 1, which shows that the message
        // gives the real position and not a fixed zero.
        auto flow = ReadChapterFlow(R"({"Objects":[{"EType":7,"Properties":{"Id":"j"}},)" + c.objects + "]}");
        ASSERT_FALSE(flow) << c.objects;
        EXPECT_EQ(flow.error(), c.message);
    }
    // Shared objects of the base file follow the same rule, with their own list name in the
    // message; the same entity passes once its kind is given by name.
    auto base = ReadBookBase(R"({"SharedObjs":[{"Type":"Entity","Properties":{"Id":"anna"}}]})");
    ASSERT_FALSE(base);
    EXPECT_EQ(base.error(), R"(SharedObjs[0]: flow object "anna" (type "Entity") has no kind ("EType"))");
    EXPECT_TRUE(ReadBookBase(R"({"SharedObjs":[{"EType":"Entity","Properties":{"Id":"anna"}}]})"));
}

TEST(BookFiles, SuccessorsOfContainersAreTheirFirstInnerObjects) {
    auto flow = ReadChapterFlow(flowtest::fixtureText("walk_chapter.json"));
    ASSERT_TRUE(flow);
    std::map<std::string, std::vector<std::string>> successors;
    for (const auto& o : flow->Objects)
        successors[std::string(o->Properties.Id)] = SuccessorIds(*o);
    EXPECT_THAT(successors["FF1"], ElementsAre("D1"));
    EXPECT_THAT(successors["D1"], ElementsAre("F1"));
    EXPECT_THAT(successors["J1"], ElementsAre());     // a jump goes by its target
    EXPECT_THAT(successors["I4"], ElementsAre());     // a pin without connections
    EXPECT_THAT(successors["C1"], ElementsAre("F3")); // only pin 0
}

// Keys and Premium come first whatever the meta lists, then the meta's names with a capital first
// letter, so "k" gives Currency.K.
TEST(BookFiles, BookCurrencyListSkipsTheTicketAndHeartNamesOfTheMeta) {
    struct Case {
        std::vector<std::string> ui;
        std::vector<std::string> expected;
    };
    // "premium" is not skipped for its own sake: after "keys" it is left out, but after "Keys"
    // both names are added a second time, giving four entries. The skip therefore hangs on the
    // exact lower-case spelling of "keys".
    std::vector<Case> cases = {
        {{"keys", "premium", "gold"}, {"Currency.Keys", "Currency.Premium", "Currency.Gold"}},
        {{"gold", "karma"}, {"Currency.Keys", "Currency.Premium", "Currency.Gold", "Currency.Karma"}},
        {{"Keys", "premium"}, {"Currency.Keys", "Currency.Premium", "Currency.Keys", "Currency.Premium"}},
        {{"keys"}, {"Currency.Keys", "Currency.Premium"}},
        {{"k"}, {"Currency.Keys", "Currency.Premium", "Currency.K"}},
        {{}, {"Currency.Keys", "Currency.Premium"}},
    };
    for (const auto& c : cases) {
        AJLinkerMeta meta;
        meta.CurrenciesInOrderOfUI = c.ui;
        EXPECT_THAT(GetBookCurrenciesVars(meta), ElementsAreArray(c.expected));
    }
}

TEST(BookFiles, IntroLocationZeroOrLessIsTheSixteenth) {
    AJLinkerMeta meta;
    // Sixteen locations are just enough for the fallback to find one. Numbers count from 1, so 1
    // gives L1, 16 gives L16 and 17 is already past the end.
    for (int i = 1; i <= 16; ++i)
        meta.Locations.push_back({"L" + std::to_string(i), i, "", "", ""});
    struct Case {
        int intro;
        std::optional<std::string> aid;
    };
    for (const Case& c :
         std::vector<Case>{{0, "L16"}, {-3, "L16"}, {1, "L1"}, {16, "L16"}, {17, std::nullopt}}) {
        meta.IntroLocation = c.intro;
        EXPECT_EQ(GetIntroLocationAID(meta), c.aid) << c.intro;
    }
    // With three locations left, zero still means the sixteenth, and the answer is nothing rather
    // than the last or first location.
    meta.Locations.resize(3);
    meta.IntroLocation = 0;
    EXPECT_EQ(GetIntroLocationAID(meta), std::nullopt);
}

// "a" is in both tables and the shared text wins; "c" falls through to the chapter. A missing key
// gives an empty string, so a caller cannot tell it from a text that is empty, like "b".
TEST(BookFiles, BookStringsLookInSharedStringsFirst) {
    BookContentFiles files;
    files.SharedStrings.Data = {{"a", "shared a"}, {"b", ""}};
    files.ChapterStrings.Data = {{"a", "chapter a"}, {"c", "chapter c"}};
    EXPECT_EQ(files.GetBookLocalizString("a"), "shared a");
    EXPECT_EQ(files.GetBookLocalizString("b"), "");
    EXPECT_EQ(files.GetBookLocalizString("c"), "chapter c");
    EXPECT_EQ(files.GetBookLocalizString("missing"), "");
}

TEST(BookFiles, BookStringsFollowEitherTableBeingReplacedOrGrownAfterALookup) {
    // One index serves both tables; every change a loader makes must reach it.
    BookContentFiles files;
    files.SharedStrings.Data = {{"a", "shared a"}};
    files.ChapterStrings.Data = {{"b", "chapter b"}};
    // This lookup has to come before the changes: it makes the index that the later ones could
    // leave stale.
    EXPECT_EQ(files.GetBookLocalizString("a"), "shared a");

    AJLocalizInJSONFile otherShared;
    otherShared.Data = {{"a", "other a"}};
    files.SharedStrings = otherShared; // the same size, other texts
    EXPECT_EQ(files.GetBookLocalizString("a"), "other a");

    AJLocalizInJSONFile nextChapter;
    nextChapter.Data = {{"c", "chapter c"}};
    files.ChapterStrings = std::move(nextChapter);
    // The old chapter's key must be gone, not merely joined by the new one.
    EXPECT_EQ(files.GetBookLocalizString("b"), "");
    EXPECT_EQ(files.GetBookLocalizString("c"), "chapter c");

    // Grown in place, with no assignment to notice. "c" was answered by the chapter a moment ago
    // and must now switch to the shared text, which takes precedence.
    files.SharedStrings.Data.emplace("c", "shared c");
    files.ChapterStrings.Data.emplace("d", "chapter d");
    EXPECT_EQ(files.GetBookLocalizString("c"), "shared c");
    EXPECT_EQ(files.GetBookLocalizString("d"), "chapter d");
}

TEST(BookFiles, MetaCharactersFollowTheMetaBeingReplacedOrEditedAfterALookup) {
    // The characters are found through an index; every change of the meta must reach it.
    const auto character = flowtest::metaCharacter;
    BookFilesContent content;
    AJLinkerMeta meta;
    meta.Characters = {character("E1", "Main"), character("E2", "Anna"), character("E2", "Twin")};
    content.SetMeta(meta);
    ASSERT_NE(content.GetCHMetaDataByAID("E2"), nullptr);
    EXPECT_EQ(content.GetCHMetaDataByAID("E2"), &content.GetMeta().Characters[1]); // the first of a repeated id
    EXPECT_EQ(content.GetCHMetaDataByAID("E3"), nullptr);

    // Renaming the first E2 has two effects: E3 can now be found, and the second E2, until now
    // hidden behind it, becomes the answer for that id.
    content.EditMeta().Characters[1].AID = "E3";
    EXPECT_EQ(content.GetCHMetaDataByAID("E3"), &content.GetMeta().Characters[1]);
    EXPECT_EQ(content.GetChAtlasNameByAID("E2"), "Twin");

    // Lookups return pointers into the list, so one obtained earlier is not valid after this
    // growth. The checks below compare with the addresses of the present elements.
    for (int i = 0; i < 100; ++i) // the list moves to new storage
        content.EditMeta().Characters.push_back(character("X" + std::to_string(i), "Extra"));
    EXPECT_EQ(content.GetCHMetaDataByAID("E1"), &content.GetMeta().Characters[0]);
    EXPECT_EQ(content.GetCHMetaDataByAID("X99"), &content.GetMeta().Characters.back());

    AJLinkerMeta other;
    other.Characters = {character("E9", "Main")};
    content.SetMeta(other);
    // The two lookups differ on an unknown id: this one returns null, while the atlas name below
    // throws out_of_range.
    EXPECT_EQ(content.GetCHMetaDataByAID("E1"), nullptr);
    EXPECT_THROW(content.GetChAtlasNameByAID("E3"), std::out_of_range);
    EXPECT_EQ(content.GetChAtlasNameByAID("E9"), "Main");
}

// A copy of a book's content finds the characters of its own meta, even when the original's
// index was made before the copy and the original changes or goes after it.
TEST(BookFiles, ACopiedMetaFindsItsOwnCharacters) {
    AJMetaCharacterData main, anna;
    main.AID = "E1", main.BaseNameInAtlas = "Main";
    anna.AID = "E2", anna.BaseNameInAtlas = "Anna";
    // Held by pointer so that it can be destroyed before the last checks.
    auto original = std::make_unique<BookFilesContent>();
    AJLinkerMeta meta;
    meta.Characters = {main, anna};
    original->SetMeta(meta);
    // Makes the index before copying; without it the copy would have nothing wrong to inherit.
    ASSERT_NE(original->GetCHMetaDataByAID("E2"), nullptr);
    // The first round copy-constructs a temporary and move-assigns it, the second copy-assigns
    // directly, so both ways of copying are covered.
    for (int assigned = 0; assigned < 2; ++assigned) {
        SCOPED_TRACE(assigned ? "assigned" : "constructed");
        BookFilesContent copy;
        if (assigned)
            copy = *original;
        else
            copy = BookFilesContent(*original);
        EXPECT_NE(copy.MetaVersion(), original->MetaVersion()); // what was kept for one is not the other's
        // Comparing addresses shows that the result lies in the copy's own list; equal contents
        // would not prove that.
        EXPECT_EQ(copy.GetCHMetaDataByAID("E2"), &copy.GetMeta().Characters[1]);
        original->EditMeta().Characters[1].AID = "E3";
        EXPECT_EQ(copy.GetChAtlasNameByAID("E2"), "Anna");
        EXPECT_EQ(copy.GetCHMetaDataByAID("E3"), nullptr);
        // Put back, because the next round and the moved content below expect to find E2 again.
        original->EditMeta().Characters[1].AID = "E2";
    }
    // Moving must leave no link to the source either, so the source is destroyed before the
    // lookups.
    BookFilesContent moved(std::move(*original));
    original.reset();
    EXPECT_EQ(moved.GetCHMetaDataByAID("E1"), &moved.GetMeta().Characters[0]);
    EXPECT_EQ(moved.GetChAtlasNameByAID("E2"), "Anna");
}

TEST(BookFiles, MetaAndGridRead) {
    auto meta = ReadBookMeta(flowtest::fixtureText("walk_meta.json"));
    ASSERT_TRUE(meta) << meta.error();
    EXPECT_EQ(meta->UniqueID, "WalkBook");
    EXPECT_THAT(meta->ChaptersEntryPoints, ElementsAre("FF1"));
    ASSERT_EQ(meta->Characters.size(), 3u);
    EXPECT_EQ(meta->Characters[0].BaseNameInAtlas, "Main");
    EXPECT_EQ(meta->Locations.at(0).ID, 1);
    EXPECT_EQ(meta->Version["bin"], 1);

    // The second chapter is empty but keeps its place, so the entries after an empty one would
    // still match their chapter numbers. The keys are in mixed case on purpose.
    auto grid =
        ReadAssetGrid(R"({"chapters":[{"charactersids":["CH_Main"],"LocationsIDs":["LOC_Forest"]},{}]})");
    ASSERT_TRUE(grid) << grid.error();
    ASSERT_EQ(grid->Chapters.size(), 2u);
    EXPECT_THAT(grid->Chapters[0].CharactersIDs, ElementsAre("CH_Main"));
    EXPECT_TRUE(grid->Chapters[1].LocationsIDs.empty());
}

} // namespace

// A chapter's objects co-own the storage their texts view: one kept beyond its chapter (the
// current object across a chapter reload) keeps that storage alive and reads the same.
TEST(BookFiles, AnObjectKeptBeyondItsChapterKeepsItsTexts) {
    const std::string text = flowtest::fixtureText("walk_chapter.json");
    // Declared outside the block so that it outlives the flow it is taken from.
    AJObjRef kept;
    {
        auto flow = ReadChapterFlow(text);
        ASSERT_TRUE(flow);
        for (const auto& o : flow->Objects)
            if (o->Properties.Id == "F2") kept = o;
        ASSERT_TRUE(kept);
        // All the references share one count: the 27 objects of this fixture and the kept one make
        // 28. When the flow goes, the kept reference is the single owner left.
        EXPECT_EQ(kept.use_count(), static_cast<long>(flow->Objects.size()) + 1); // one owner for all
    }
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(kept->Properties.Text, "f2_text");
    EXPECT_THAT(SuccessorIds(*kept), ElementsAre("O1", "O2", "O3"));

    BookContentFiles files;
    files.ChapterFlow = ReadChapterFlow(text).value();
    AJFlowPlayer player({&files, nullptr, nullptr, nullptr});
    player.LoadChapterObjects();
    player.Load("F2");
    // The player still stands on F2 of the old flow at this point, and its current object must
    // survive until the new objects are loaded.
    files.ChapterFlow = ReadChapterFlow(text).value(); // the old records are dropped
    player.LoadChapterObjects();
    ASSERT_TRUE(player.CurrentObj());
    EXPECT_EQ(player.CurrentObj()->Properties.Speaker, "CH_Friend");
    // The branches are checked as well as the object, since a player with a valid current object
    // could still hold successors from the dropped flow.
    ASSERT_EQ(player.CurrentObjBranches().size(), 3u);
    EXPECT_EQ(player.CurrentObjBranches()[2]->Properties.StageDirections, "o3_sd");
}
