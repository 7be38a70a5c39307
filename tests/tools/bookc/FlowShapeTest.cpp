// The emitted files carry exactly the export's keys, and every chapter flow has the shape
// the reader walks: FlowFragment -> Dialogue -> inner objects -> back to the Dialogue ->
// next Dialogue or the FlowFragment; choices fan out to two or more options; conditions
// have two outputs.
#include "TestSupport.h"

#include <nlohmann/json.hpp>

#include <set>

namespace bookc::test {
namespace {

using nlohmann::json;

// Collects only the names, sorted, so comparing two results ignores the order in the file while a
// missing key and an extra key both fail. A null value has no items and gives an empty set.
std::set<std::string> keysOf(const json& object) {
    std::set<std::string> keys;
    for (auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

// The sets from here on are matched exactly by expectObjectKeys, so a key added to the emitted
// objects has to be added here too.
const std::set<std::string> kObjKeys = {"Type", "EType", "Properties"};
// These keys are expected on each object whatever its kind: a condition must carry Speaker and a
// line must carry Expression, even where the value is blank.
const std::set<std::string> kPropKeys = {
    "TechnicalName", "Id",      "DisplayName", "Parent",     "Attachments", "Color",           "Text",
    "ExternalId",    "ShortId", "InputPins",   "OutputPins", "MenuText",    "StageDirections", "Speaker",
    "Expression",    "Target",  "TargetPin"};
const std::set<std::string> kPinKeys = {"Text", "Id", "Owner", "Connections"};
const std::set<std::string> kConnectionKeys = {"Label", "TargetPin", "Target"};

// Checks one object from the outside in. The ASSERT returns from this helper alone: a wrong outer
// key set skips the deeper checks, which read those keys, and the caller goes on with its next
// object.
void expectObjectKeys(const json& o) {
    ASSERT_EQ(keysOf(o), kObjKeys);
    const json& p = o["Properties"];
    EXPECT_EQ(keysOf(p), kPropKeys) << p["Id"];
    EXPECT_EQ(keysOf(p["Color"]), (std::set<std::string>{"r", "g", "b", "a"}));
    // Input and output pins share one shape, and each pin must repeat the Id of the object that
    // holds it as its Owner.
    for (const char* pins : {"InputPins", "OutputPins"})
        for (auto& pin : p[pins]) {
            EXPECT_EQ(keysOf(pin), kPinKeys);
            EXPECT_EQ(pin["Owner"], p["Id"]);
            for (auto& c : pin["Connections"])
                EXPECT_EQ(keysOf(c), kConnectionKeys);
        }
}

// Gives the target ids of the pin at index, in connection order. A pin that does not exist gives
// an empty list instead of an out-of-range read, so callers can check the size: asking for output
// 1 of an object with one output yields nothing.
std::vector<std::string> targets(const json& pins, size_t index) {
    std::vector<std::string> out;
    if (pins.size() > index)
        for (auto& c : pins[index]["Connections"])
            out.push_back(c["Target"]);
    return out;
}

// Walks one chapter flow and checks its shape; returns how many choices and conditions it saw.
std::pair<int, int> expectFlowShape(const json& flow) {
    // Connections name objects by id and can point at ones that stand later in the array, so the
    // whole flow is indexed before anything is followed.
    std::map<std::string, json> objects;
    int flowFragments = 0;
    std::string ff;
    for (auto& o : flow["Objects"]) {
        expectObjectKeys(o);
        std::string id = o["Properties"]["Id"];
        // emplace keeps the first object under a repeated id and returns false in second, which is
        // what reports the duplicate.
        EXPECT_TRUE(objects.emplace(id, o).second) << "duplicate id " << id;
        // EType 0 marks the chapter's FlowFragment. The comma puts both the count and the id under
        // the one if, and the count of 1 checked after the loop proves that ff is the only
        // candidate.
        if (o["EType"] == 0) ++flowFragments, ff = id;
    }
    EXPECT_EQ(flowFragments, 1);
    // An unknown id gives -1, which equals no kind, so a broken link fails a comparison instead of
    // throwing. The count test comes first because operator[] on the map would insert an empty
    // object for the id.
    auto etype = [&](const std::string& id) {
        return objects.count(id) ? objects[id]["EType"].get<int>() : -1;
    };

    // FlowFragment -> first Dialogue; Dialogues chain on and the last one returns to the FlowFragment.
    auto first = targets(objects[ff]["Properties"]["InputPins"], 0);
    // This has to be an EXPECT, since an ASSERT cannot leave a function that returns a value. The
    // next line therefore has to cope with an empty list.
    EXPECT_EQ(first.size(), 1u);
    std::string dialogue = first.empty() ? "" : first[0];
    std::set<std::string> seenDialogues;
    int choices = 0, conditions = 0;
    // The walk stops at the first id that is not a Dialogue, or at a Dialogue met for the second
    // time. The failed insert keeps a chain that loops from running forever, and the comparison
    // with ff after the loop then reports it.
    while (etype(dialogue) == 1 && seenDialogues.insert(dialogue).second) {
        const json& d = objects[dialogue]["Properties"];
        EXPECT_EQ(d["Parent"], ff);
        // A Dialogue's input pin points inwards to its first inner object, while its output pin
        // points onwards to the next subchapter.
        auto inner = targets(d["InputPins"], 0);
        EXPECT_EQ(inner.size(), 1u) << "a subchapter starts at one object";
        // One connection back to the Dialogue is enough to set this, so a branch that ends in a
        // jump does not count against the subchapter.
        bool returns = false;
        // Inner objects are found by their Parent and not by following connections, so pieces that
        // no connection leads to are checked as well.
        for (auto& [id, o] : objects) {
            const json& p = o["Properties"];
            if (p["Parent"] != dialogue) continue;
            int kind = o["EType"];
            // Inside a Dialogue only lines (4), instructions (5), conditions (6) and jumps (7) may
            // stand.
            EXPECT_TRUE(kind >= 4 && kind <= 7) << id;
            std::vector<std::string> next = targets(p["OutputPins"], 0);
            if (kind == 6) {
                ++conditions;
                EXPECT_EQ(p["OutputPins"].size(), 2u);
                EXPECT_EQ(targets(p["OutputPins"], 0).size(), 1u) << "true output";
                EXPECT_EQ(targets(p["OutputPins"], 1).size(), 1u) << "false output";
                auto no = targets(p["OutputPins"], 1);
                // The false output joins the true one so that the connection checks below cover
                // both. A condition then has two entries in next, but the test for kind 4 keeps it
                // from being counted as a choice.
                next.insert(next.end(), no.begin(), no.end());
            }
            // A jump leaves through its Target property and not through an output pin, so the
            // connection checks do not apply to it.
            if (kind == 7) {
                EXPECT_TRUE(objects.count(p["Target"])) << "jump target";
                continue;
            }
            // The fan-out alone marks a choice: a line with one connection is plain text. In the
            // fixture "Which?" leads to "Paid." and "Free.", so next has two entries and choices
            // goes up by one.
            if (kind == 4 && next.size() >= 2) {
                ++choices;
                for (auto& option : next) {
                    EXPECT_EQ(etype(option), 4) << "a choice leads to option fragments";
                    EXPECT_EQ(objects[option]["Properties"]["Parent"], dialogue);
                }
            }
            // A connection may end in two places only: at the enclosing Dialogue, or at another
            // object with the same Parent.
            for (auto& t : next) {
                EXPECT_TRUE(objects.count(t)) << "dangling connection to " << t;
                if (t == dialogue)
                    returns = true;
                else
                    EXPECT_EQ(objects[t]["Properties"]["Parent"], dialogue)
                        << "a connection leaves the subchapter sideways";
            }
        }
        EXPECT_TRUE(returns) << "the subchapter never returns to its Dialogue";
        auto after = targets(d["OutputPins"], 0);
        EXPECT_EQ(after.size(), 1u);
        dialogue = after.empty() ? "" : after[0];
        // For the two subchapters of the fixture this sees the second Dialogue after the first
        // pass and ff after the second, which ends the loop.
        EXPECT_TRUE(etype(dialogue) == 1 || dialogue == ff);
    }
    EXPECT_EQ(dialogue, ff) << "the last subchapter leads back to the chapter";
    return {choices, conditions};
}

// Holds one choice with a priced and a free option, two ifs, a wardrobe and a backward jump. The
// tests below expect 1 choice, 2 conditions and 1 charge from exactly this text, so an edit here
// has to be followed there.
const char* kFixture = R"(book Shape_Test
languages en=English ru=Russian
preview BookName: Shape
  ru: Форма
preview BookDescription: A book of shapes.
  ru: Книга форм.
character Teller
character Main
  atlas: st_main
  clothes: Main
meta WardrobeEnabled = true
location Hall
var Currency.Gold = 1
chapter 1
  subchapter at Hall
    Teller: One.
      ru: Раз.
    if Currency.Gold > 0
      Teller: Rich.
        ru: Богато.
    Main: Choose.
      ru: Выбирай.
    choice Main: Which?
        ru: Что?
      option [premium -= 3]: Paid.
          ru: Платно.
        Teller: Paid branch.
          ru: Платная ветка.
      option: Free.
          ru: Бесплатно.
  subchapter
    wardrobe Main
      outfit 1
      current
    Teller: Dressed.
      ru: Одет.
    label Again
    Teller: Again?
      ru: Снова?
    if Currency.Gold > 5
      jump Again
)";

TEST(FlowShape, FixtureHasTheExportShapeAndTheReadersWiring) {
    BuildResult result = buildSource(kFixture, "shape.book");
    ASSERT_TRUE(result.ok()) << joinDiagnostics(result.diagnostics);
    // Dumping and parsing again makes the checks look at the serialized text rather than at the
    // value in memory.
    json flow = json::parse(result.compiled.chapters.at(0).flow.dump());
    auto [choices, conditions] = expectFlowShape(flow);
    EXPECT_EQ(choices, 1);
    // One if stands in each of the two subchapters; the second one guards the jump back to the
    // label.
    EXPECT_EQ(conditions, 2);

    // The priced option's branch starts with its charge, written from the one declaration.
    const json& strings = result.compiled.chapters[0].strings.at("English")["Data"];
    int charges = 0;
    for (auto& o : flow["Objects"]) {
        const json& p = o["Properties"];
        // The empty test must come before the lookup, because a blank StageDirections names no
        // string. Only the option written with [premium -= 3] passes the whole condition.
        if (o["EType"] == 4 && !p["StageDirections"].get<std::string>().empty() &&
            strings[p["StageDirections"].get<std::string>()] == "premium -= 3;") {
            std::string next = p["OutputPins"][0]["Connections"][0]["Target"];
            for (auto& n : flow["Objects"])
                if (n["Properties"]["Id"] == next) {
                    // The object behind the option must be an instruction. The same price reads
                    // "premium -= 3;" in the option's string and "Currency.Premium -= 3;" in the
                    // script that is run.
                    EXPECT_EQ(n["EType"], 5);
                    EXPECT_EQ(n["Properties"]["Expression"], "Currency.Premium -= 3;");
                    ++charges;
                }
        }
    }
    // Exactly one: zero would mean the price is shown but not charged, and two would mean the free
    // option or a second object charges as well.
    EXPECT_EQ(charges, 1);
}

TEST(FlowShape, BookFilesUseTheExportKeys) {
    BuildResult result = buildSource(kFixture, "shape.book");
    ASSERT_TRUE(result.ok()) << joinDiagnostics(result.diagnostics);
    json meta = json::parse(result.compiled.meta.dump());
    // The names are compared letter by letter with the emitted keys, so spellings such as
    // "StandartizedUI" and "UIOverridedTextColor" must stay as they are.
    EXPECT_EQ(keysOf(meta), (std::set<std::string>{"UniqueID",
                                                   "SpritePrefix",
                                                   "Version",
                                                   "ClothesSpriteNames",
                                                   "UndefinedClothesFuncVariant",
                                                   "ExceptionsWeaponLayer",
                                                   "StandartizedUI",
                                                   "KarmaCurrency",
                                                   "FirstClothesIsWithHat",
                                                   "UITextBlockFontSize",
                                                   "UIChoiceBlockFontSize",
                                                   "KarmaGoodBorder",
                                                   "KarmaBadBorder",
                                                   "KarmaTopLimit",
                                                   "UITextPlateLimits",
                                                   "UIPaintFirstLetterInRedException",
                                                   "UITextPlateOffset",
                                                   "UIOverridedTextColor",
                                                   "UITextColor",
                                                   "UIBlockedTextColor",
                                                   "UIOutlineColor",
                                                   "UIChNameTextColor",
                                                   "UIResTextColor",
                                                   "MainHeroHasDifferentGenders",
                                                   "MainHeroHasSplittedHairSprite",
                                                   "ChooseGenderEnabled",
                                                   "WardrobeEnabled",
                                                   "IntroLocation",
                                                   "CustomClothesCount",
                                                   "CustomHairCount",
                                                   "RacesList",
                                                   "CurrenciesInOrderOfUI",
                                                   "ChaptersEntryPoints",
                                                   "Characters",
                                                   "Locations"}));
    EXPECT_EQ(meta["UniqueID"], "Shape_Test");
    EXPECT_EQ(keysOf(meta["Version"]), (std::set<std::string>{"BinVersion", "PreviewVersion",
                                                              "BaseResourcesVersion", "OffersVersion"}));
    for (auto& c : meta["Characters"])
        EXPECT_EQ(keysOf(c), (std::set<std::string>{"AID", "DisplayName", "ClothesVariableName",
                                                    "AtlasFileName", "BaseNameInAtlas"}));
    for (auto& l : meta["Locations"])
        EXPECT_EQ(keysOf(l),
                  (std::set<std::string>{"AID", "ID", "DisplayName", "SpriteName", "SoundIdleName"}));
    // The entry point listed in the meta file has to be the id at which the chapter's own flow is
    // entered.
    EXPECT_EQ(meta["ChaptersEntryPoints"][0], result.compiled.chapters[0].entryId);

    json base = json::parse(result.compiled.base.dump());
    EXPECT_EQ(keysOf(base), (std::set<std::string>{"GlobalVariables", "SharedObjs"}));
    // Names are gathered across all namespaces as "Namespace.Variable", so the failed insert below
    // catches a variable declared twice, even when its namespace appears in two entries.
    std::set<std::string> fullNames;
    for (auto& ns : base["GlobalVariables"]) {
        EXPECT_EQ(keysOf(ns), (std::set<std::string>{"Namespace", "Description", "Variables"}));
        for (auto& v : ns["Variables"]) {
            EXPECT_EQ(keysOf(v), (std::set<std::string>{"Variable", "Type", "Value", "Description"}));
            EXPECT_TRUE(v["Type"] == "Integer" || v["Type"] == "Boolean");
            EXPECT_TRUE(
                fullNames.insert(ns["Namespace"].get<std::string>() + "." + v["Variable"].get<std::string>())
                    .second);
        }
    }
    // The fixture declares only Currency.Gold with var; the other two have to be added by the
    // compiler.
    EXPECT_TRUE(fullNames.count("Currency.Premium") && fullNames.count("Clothes.Main") &&
                fullNames.count("Currency.Gold"));
    for (auto& o : base["SharedObjs"])
        expectObjectKeys(o);

    json grid = json::parse(result.compiled.grid.dump());
    ASSERT_EQ(grid["Chapters"].size(), 1u);
    EXPECT_EQ(keysOf(grid["Chapters"][0]), (std::set<std::string>{"CharactersIDs", "LocationsIDs"}));
    // Each language's shared strings file has "Data" as its single top-level key.
    for (auto& [language, file] : result.compiled.sharedStrings)
        EXPECT_EQ(keysOf(json::parse(file.dump())), std::set<std::string>{"Data"});
    // Equal counts show that no string of the chapter was left out of one language.
    EXPECT_EQ(result.compiled.chapters[0].strings.at("Russian")["Data"].size(),
              result.compiled.chapters[0].strings.at("English")["Data"].size());
}

TEST(FlowShape, EverySampleChapterHasTheReadersShape) {
    int choices = 0, conditions = 0;
    for (const char* id : {"ForestTale", "RiverRun", "Zozizoze_Mini"}) {
        BuildResult result = buildFile(sampleBook(id));
        ASSERT_TRUE(result.ok()) << id << "\n" << joinDiagnostics(result.diagnostics);
        for (auto& chapter : result.compiled.chapters) {
            // expectFlowShape reports failures without knowing its caller, so the trace adds the
            // book and chapter to each message.
            SCOPED_TRACE(std::string(id) + " chapter " + std::to_string(chapter.number));
            auto [c, k] = expectFlowShape(json::parse(chapter.flow.dump()));
            choices += c;
            conditions += k;
        }
    }
    // The lower bounds keep the test from passing on samples in which the walk met hardly any
    // choices or conditions.
    EXPECT_GT(choices, 5);
    EXPECT_GT(conditions, 2);
}

} // namespace
} // namespace bookc::test
