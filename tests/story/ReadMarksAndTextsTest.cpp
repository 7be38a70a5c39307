// What the reading keeps by table place: the fragments the automatic reader has read, the
// book strings of the chapter's objects and the split statements of its instructions. All
// must follow the loaded table and the strings being replaced, since a place means nothing
// in another table.
#include "FlowBuilders.h"
#include "engine/base/Log.h"
#include "story/AIReader.h"
#include "story/BookFileRecords.h"
#include "story/BookFiles.h"
#include "story/BookMeta.h"
#include "story/ChoiceOptionScript.h"
#include "story/FlowTable.h"
#include "story/StoryScript.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace flowtest;

namespace {

AJObjPtr made(AJObj object) {
    return std::make_shared<AJObj>(std::move(object));
}

std::shared_ptr<const FlowTable> tableOf(AJLinkerOutputChapterFlow& chapter, std::vector<AJObjPtr> objects) {
    chapter.Objects = std::move(objects);
    return FlowTable::Of(chapter, AJLinkerOutputBase{});
}

AJObj line(const std::string& id, const std::string& textKey) {
    AJObj o = fragment(id, "D", {});
    o.Properties.Text = keep(textKey);
    return o;
}

} // namespace

TEST(ReaderReadMarks, AFragmentStaysReadAcrossTablesAndAPlaceNeverMarksAnotherObject) {
    engine::log::Capture quiet; // the reader logs every question
    AIReader reader;
    reader.Working = true;
    const AJObjPtr f1 = made(fragment("f1", "D", {})), f2 = made(fragment("f2", "D", {}));
    AJLinkerOutputChapterFlow first, second, third;
    const auto a = tableOf(first, {f1, f2});
    const auto b = tableOf(second, {made(fragment("x", "D", {})), f1, f2}); // the same records, moved
    const auto c = tableOf(third, {made(fragment("y", "D", {}))});           // another object at place 0
    ASSERT_NE(a, b);

    EXPECT_FALSE(reader.HasDFBeenShown(f1, a, a->find("f1")));
    EXPECT_TRUE(reader.HasDFBeenShown(f1, a, a->find("f1")));
    // In the next table f1 sits elsewhere and is still read; f2 is new there, however asked.
    EXPECT_TRUE(reader.HasDFBeenShown(f1, b, b->find("f1")));
    EXPECT_FALSE(reader.HasDFBeenShown(f2, b, FlowTable::NotInTable));
    EXPECT_TRUE(reader.HasDFBeenShown(f2, b, b->find("f2")));
    // An object of no table, then one taking a place a read fragment had.
    const AJObjPtr loose = made(fragment("loose", "D", {}));
    EXPECT_FALSE(reader.HasDFBeenShown(loose, b, FlowTable::NotInTable));
    EXPECT_TRUE(reader.HasDFBeenShown(loose, b, FlowTable::NotInTable));
    EXPECT_FALSE(reader.HasDFBeenShown(c->at(0), c, 0));
    EXPECT_TRUE(reader.HasDFBeenShown(f1, c, FlowTable::NotInTable));

    EXPECT_EQ(reader.TakeFragmentsReached().ids(), (std::set<std::string>{"f1", "f2", "loose", "y"}));
    reader.StartReading(); // a new reading starts with nothing read
    EXPECT_FALSE(reader.HasDFBeenShown(f1, a, a->find("f1")));
}

TEST(ReaderReadMarks, TheFragmentsReachedNameEachIdOnceWhateverTableTheyCameFrom) {
    engine::log::Capture quiet;
    AIReader reader;
    reader.Working = true;
    AJLinkerOutputChapterFlow first, second;
    const auto a = tableOf(first, {made(fragment("f1", "D", {})), made(fragment("f2", "D", {}))});
    for (uint32_t place = 0; place < a->size(); ++place)
        EXPECT_FALSE(reader.HasDFBeenShown(a->at(place), a, place));
    ReachedFragments oneTable = reader.TakeFragmentsReached();
    EXPECT_EQ(oneTable.size(), 2u);
    EXPECT_EQ(oneTable.ids(), (std::set<std::string>{"f1", "f2"}));
    EXPECT_TRUE(reader.FragmentsReached.empty());

    // Read again, then from other records: new objects under the same ids, unread as
    // objects, counted once as ids.
    const auto b = tableOf(second, {made(fragment("f2", "D", {})), made(fragment("f3", "D", {}))});
    reader.StartReading();
    EXPECT_FALSE(reader.HasDFBeenShown(a->at(0), a, 0));
    EXPECT_FALSE(reader.HasDFBeenShown(a->at(1), a, 1));
    EXPECT_FALSE(reader.HasDFBeenShown(b->at(0), b, 0));
    EXPECT_FALSE(reader.HasDFBeenShown(b->at(1), b, 1));
    const AJObjPtr loose = made(fragment("f3", "D", {}));
    EXPECT_FALSE(reader.HasDFBeenShown(loose, nullptr, FlowTable::NotInTable));
    ReachedFragments mixed = reader.TakeFragmentsReached();
    EXPECT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed.ids(), (std::set<std::string>{"f1", "f2", "f3"}));
}

TEST(BookTextsByPlace, TextsFollowTheStringsBeingReplacedOrGrown) {
    BookContentFiles strings;
    strings.SharedStrings.Data = {{"k1", "shared one"}};
    strings.ChapterStrings.Data = {{"k2", "chapter two"}};
    AJLinkerOutputChapterFlow first, second;
    const auto a = tableOf(first, {made(line("l1", "k1")), made(line("l2", "k2"))});
    const auto b = tableOf(second, {made(line("m1", "k2")), made(line("m2", "none"))});
    // Each table keeps the texts of its own objects, as every reading of its chapter asks.
    auto textAt = [&](const FlowTable& table, uint32_t place) {
        return *table.texts().Of(strings, table, place, *table.at(place)).Text;
    };
    EXPECT_EQ(textAt(*a, 0), "shared one");
    EXPECT_EQ(textAt(*a, 1), "chapter two");
    EXPECT_EQ(textAt(*b, 0), "chapter two");

    AJLocalizInJSONFile nextChapter;
    nextChapter.Data = {{"k2", "replaced two"}};
    strings.ChapterStrings = nextChapter; // same size, other texts
    EXPECT_EQ(textAt(*a, 1), "replaced two");
    strings.SharedStrings.Data.emplace("k2", "shared two"); // grown: the shared text wins
    EXPECT_EQ(textAt(*a, 1), "shared two");
    EXPECT_EQ(textAt(*b, 0), "shared two");
    EXPECT_EQ(textAt(*b, 1), "");
    // An object asked for at a place that is not its own is looked up for itself.
    EXPECT_EQ(*b->texts().Of(strings, *b, 1, *a->at(0)).Text, "shared one");
    EXPECT_EQ(textAt(*b, 1), "");

    int lookups = 0;
    auto failing = [&]() -> const std::string& {
        ++lookups;
        throw std::out_of_range("no speaker");
    };
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(b->texts().SpeakerName(strings, *b, 0, *b->at(0), failing), std::out_of_range);
    EXPECT_EQ(lookups, 2); // a failed lookup keeps nothing
}

TEST(BookTextsByPlace, SpeakersFollowTheMetaBeingReplacedOrEdited) {
    BookContentFiles strings;
    strings.ChapterStrings.Data = {{"k", "text"}};
    const auto character = flowtest::metaCharacter;
    BookMeta meta;
    AJLinkerMeta first;
    first.Characters = {character("S1", "Main"), character("S2", "Anna")};
    meta.Set(first);
    AJObj spoken = line("l1", "k");
    spoken.Properties.Speaker = keep("S2");
    AJLinkerOutputChapterFlow chapter;
    const auto table = tableOf(chapter, {made(spoken)});
    int lookups = 0;
    auto speakerAt = [&](uint64_t version) {
        return table->texts().SpeakerCharacter(strings, *table, 0, *table->at(0), version, [&] {
            ++lookups;
            return meta.Character(table->at(0)->Properties.Speaker);
        });
    };
    auto atlasNow = [&] {
        const AJMetaCharacterData* c = speakerAt(meta.Version());
        return c ? c->BaseNameInAtlas : std::string("none");
    };
    EXPECT_EQ(atlasNow(), "Anna");
    EXPECT_EQ(atlasNow(), "Anna");
    EXPECT_EQ(lookups, 1) << "kept with the table";

    meta.Edit().Characters[1].BaseNameInAtlas = "Bella"; // edited in place
    EXPECT_EQ(atlasNow(), "Bella");
    for (int i = 0; i < 100; ++i) // the list moves to new storage
        meta.Edit().Characters.push_back(character("X" + std::to_string(i), "Extra"));
    EXPECT_EQ(speakerAt(meta.Version()), &meta.Get().Characters[1]);
    meta.Edit().Characters[1].AID = "gone";
    EXPECT_EQ(atlasNow(), "none");
    AJLinkerMeta other;
    other.Characters = {character("S2", "Other")};
    meta.Set(other);
    EXPECT_EQ(atlasNow(), "Other");

    strings.ChapterStrings.Data.emplace("k2", "more"); // another state of the strings
    lookups = 0;
    EXPECT_EQ(atlasNow(), "Other");
    EXPECT_EQ(lookups, 1);
    speakerAt(0); // a source that cannot tell its version is asked every time
    speakerAt(0);
    EXPECT_EQ(lookups, 3);
}

TEST(BookTextsByPlace, AShownLineKeepsWhatTheSeparateLookUpsKeepAndNothingAtAPlaceNotItsOwn) {
    BookContentFiles strings;
    strings.ChapterStrings.Data = {{"k1", "one"}, {"k2", "two"}};
    const AJMetaCharacterData anna = flowtest::metaCharacter("S2", "Anna");
    AJLinkerOutputChapterFlow chapter;
    const auto table = tableOf(chapter, {made(line("l1", "k1")), made(line("l2", "k2"))});
    BookTextsByPlace& texts = table->texts();
    const std::string name = "Anna's name";
    int names = 0, characters = 0;
    auto nameLookUp = [&]() -> const std::string& { return ++names, name; };
    auto characterLookUp = [&]() -> const AJMetaCharacterData* { return ++characters, &anna; };
    auto show = [&](uint32_t place, const AJObj& object, uint64_t metaVersion) {
        BookTextsByPlace::Line shown = texts.LineOf(strings, *table, place, object);
        const std::string text = *shown.texts().Text;
        EXPECT_EQ(&shown.speakerName(nameLookUp), &name);
        EXPECT_EQ(shown.speakerCharacter(metaVersion, characterLookUp), &anna);
        return text;
    };
    EXPECT_EQ(show(0, *table->at(0), 7), "one");
    EXPECT_EQ(show(0, *table->at(0), 7), "one");
    EXPECT_EQ(&texts.SpeakerName(strings, *table, 0, *table->at(0), nameLookUp), &name);
    EXPECT_EQ(texts.SpeakerCharacter(strings, *table, 0, *table->at(0), 7, characterLookUp), &anna);
    EXPECT_EQ(names, 1) << "one look-up kept for the line and the separate queries";
    EXPECT_EQ(characters, 1);

    EXPECT_EQ(show(0, *table->at(0), 8), "one"); // another state of the meta: found again
    EXPECT_EQ(characters, 2);
    EXPECT_EQ(show(0, *table->at(0), 0), "one"); // a meta that cannot tell its state
    EXPECT_EQ(show(0, *table->at(0), 0), "one");
    EXPECT_EQ(characters, 4);

    names = characters = 0;
    EXPECT_EQ(show(0, *table->at(1), 8), "two"); // not its own place: its own texts, kept nowhere
    EXPECT_EQ(show(0, *table->at(1), 8), "two");
    EXPECT_EQ(names, 2);
    EXPECT_EQ(characters, 2);
    EXPECT_EQ(*texts.Of(strings, *table, 0, *table->at(0)).Text, "one");
}

TEST(BookTextsByPlace, OptionScriptsAreReadOncePerStateOfTheStrings) {
    BookContentFiles strings;
    strings.ChapterStrings.Data = {{"sd1", "gold >= 1 && keys > 0"}, {"sd2", ""}};
    auto option = [](const std::string& id, const std::string& stageKey) {
        AJObj o = line(id, "text");
        o.Properties.StageDirections = keep(stageKey);
        return made(o);
    };
    AJLinkerOutputChapterFlow chapter;
    const auto table = tableOf(chapter, {option("o1", "sd1"), option("o2", "sd2")});
    auto scriptAt = [&](uint32_t place, const AJObj& object) {
        return table->texts().OptionScript(strings, *table, place, object);
    };
    const auto first = scriptAt(0, *table->at(0));
    EXPECT_EQ(first->Type, ChoiceOptionScript::Kind::Condition);
    EXPECT_EQ(first->Parts.Script, "gold >= 1 "); // a compound condition's first part
    EXPECT_EQ(first->Parts.Variable, "Currency.Gold");
    EXPECT_EQ(first->Parts.Number, 1);
    EXPECT_EQ(scriptAt(0, *table->at(0)), first) << "kept with the table";
    EXPECT_EQ(scriptAt(1, *table->at(1))->Type, ChoiceOptionScript::Kind::Plain);

    AJLocalizInJSONFile replaced;
    replaced.Data = {{"sd1", "Premium -= 5"}, {"sd2", ""}};
    strings.ChapterStrings = replaced;
    const auto priced = scriptAt(0, *table->at(0));
    EXPECT_EQ(priced->Type, ChoiceOptionScript::Kind::Priced);
    EXPECT_TRUE(priced->Parts.Premium);
    EXPECT_EQ(priced->Parts.Number, 5);
    // Asked at a place that is not its own, an object's script is read for itself.
    EXPECT_EQ(scriptAt(1, *table->at(0))->Type, ChoiceOptionScript::Kind::Priced);
    EXPECT_EQ(scriptAt(1, *table->at(1))->Type, ChoiceOptionScript::Kind::Plain);
}

TEST(InstructionStatementsByPlace, AreKeptWithTheirTableAndAnObjectAwayFromItsPlaceIsSplitForItself) {
    auto texts = [](const ScriptStatements& statements) {
        std::vector<std::string> out;
        for (const ScriptStatement& s : *statements)
            out.push_back(s.text);
        return out;
    };
    using Texts = std::vector<std::string>;
    AJLinkerOutputChapterFlow first, second;
    const auto a = tableOf(first, {made(instruction("i1", "D", "General.Trust += 1; Currency.Gold += 2", {}))});
    const auto b = tableOf(second, {made(instruction("x", "D", "Checkpoint;", {})),
                                    made(instruction("i2", "D", "Remember.MetWolf = true", {}))});
    auto at = [](const std::shared_ptr<const FlowTable>& table, uint32_t place, const AJObj& object) {
        return table->statements().Of(*table, place, object);
    };
    const ScriptStatements kept = at(a, 0, *a->at(0));
    EXPECT_EQ(texts(kept), (Texts{"General.Trust += 1", "Currency.Gold += 2"}));
    EXPECT_EQ(at(a, 0, *a->at(0)), kept) << "kept with the table";
    // The same place of another table holds another instruction.
    EXPECT_EQ(texts(at(b, 0, *b->at(0))), (Texts{"Checkpoint"}));
    EXPECT_EQ(texts(at(b, 1, *b->at(1))), (Texts{"Remember.MetWolf = true"}));
    // Asked at a place that is not its own, or of a table it is not in, an object is split
    // for itself and the place keeps its own.
    EXPECT_EQ(texts(at(b, 0, *a->at(0))), (Texts{"General.Trust += 1", "Currency.Gold += 2"}));
    EXPECT_EQ(texts(at(b, 0, *b->at(1))), (Texts{"Remember.MetWolf = true"}));
    EXPECT_EQ(texts(at(a, 0, *b->at(0))), (Texts{"Checkpoint"}));
    EXPECT_EQ(texts(at(b, 0, *b->at(0))), (Texts{"Checkpoint"}));
    EXPECT_EQ(texts(at(a, 5, *a->at(0))), (Texts{"General.Trust += 1", "Currency.Gold += 2"}));
}
