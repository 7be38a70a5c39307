// The narrative tool's export, imported: the sample exports of both shapes (one file with
// inline texts, a folder with localisation) become linked books with their kinds, chapters,
// shared objects, texts, translated scripts and asset grid; every broken export is refused
// with its own message naming the file and the object.
#include "TestSupport.h"
#include "tools/bookc/Importer.h"

#include <fstream>
#include <functional>

namespace bookc::test {
namespace {

namespace fs = std::filesystem;

// The name can stand for a single JSON file or for a folder; readToolExport is given either one.
std::string sampleExport(const std::string& name) {
    return std::string(STORIES_SOURCE_DIR) + "/content/exports/" + name;
}

// Reading and importing report separately: problems found while reading fail here, and problems of
// the import itself stay in the returned diagnostics for the test to judge.
ImportResult importSample(const std::string& name, const ImportOptions& options = {}) {
    Diagnostics problems;
    ToolExport source = readToolExport(sampleExport(name), problems);
    EXPECT_TRUE(problems.empty()) << joinDiagnostics(problems);
    return importExport(source, options);
}

// Every linked object by id: the chapters' and the shared ones.
std::map<std::string, json> objectsById(const CompiledBook& c) {
    std::map<std::string, json> out;
    for (auto& o : c.base["SharedObjs"])
        out[o["Properties"]["Id"]] = o;
    for (auto& chapter : c.chapters)
        for (auto& o : chapter.flow["Objects"])
            out[o["Properties"]["Id"]] = o;
    return out;
}

// at() throws for a pin that does not exist, so a test that asks for the wrong output ends with an
// error and does not see an empty list.
std::vector<std::string> targets(const json& object, size_t pin) {
    std::vector<std::string> out;
    for (auto& c : object["Properties"]["OutputPins"].at(pin)["Connections"])
        out.push_back(c["Target"]);
    return out;
}

// Writes the number as sixteen upper-case hex digits: id(19) is "0x0000000000000013" and id(16) is
// "0x0000000000000010". That takes 18 characters and the terminator, which fits the buffer of 24.
std::string id(int n) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%016X", n);
    return buffer;
}

TEST(Import, TheOneFileExportIsLinkedWithItsKindsChaptersAndInlineTexts) {
    ImportResult r = importSample("Orchard.json");
    ASSERT_TRUE(r.ok()) << joinDiagnostics(r.diagnostics);
    const CompiledBook& c = r.book.compiled;
    EXPECT_EQ(c.meta["UniqueID"], "Orchard");
    // Chapters in the hierarchy's order, though the second stands first in its package.
    EXPECT_EQ(c.meta["ChaptersEntryPoints"], json::array({"0x0100000000001000", "0x0100000000002000"}));

    auto objects = objectsById(c);
    // The type is the name written in the export and the kind is the number it resolves to. The
    // two are checked apart because a template has a name of its own: "ChoiceLine" keeps it and
    // still counts as kind 4, like DialogueFragment.
    struct Kind {
        std::string id, type;
        int kind;
    };
    for (const Kind& k :
         std::vector<Kind>{{"0x0100000000001000", "FlowFragment", 0},
                           {"0x0100000000001100", "Dialogue", 1},
                           {"0x0100000000000101", "Entity", 2},
                           {"0x0100000000000102", "Heroine", 2}, // a template made on a template
                           {"0x0100000000000201", "Scene", 3},
                           {"0x0100000000001101", "DialogueFragment", 4},
                           {"0x0100000000001103", "ChoiceLine", 4},
                           {"0x0100000000001106", "Instruction", 5},
                           {"0x0100000000001109", "Condition", 6},
                           {"0x0100000000001112", "Jump", 7},
                           {"0x0100000000001108", "Hub", 8},
                           {"0x0100000000001199", "Comment", 8}}) {
        // The presence check has to stop the test, since operator[] on the map would otherwise
        // create an empty entry for a missing id.
        ASSERT_TRUE(objects.count(k.id)) << k.id;
        EXPECT_EQ(objects[k.id]["EType"], k.kind) << k.id;
        EXPECT_EQ(objects[k.id]["Type"], k.type) << k.id;
        // Template features are carried over into the meta file, so the linked object itself no
        // longer holds the key.
        EXPECT_FALSE(objects[k.id].contains("Template")) << k.id;
    }
    // Folders and the settings object are no part of the book's files.
    EXPECT_FALSE(objects.count("0x0100000000000001"));
    EXPECT_FALSE(objects.count("0x0100000000000004"));
    // Chapters and shared objects lose their parent, because the folders they stood in are left
    // out of the book. A Dialogue keeps its chapter as parent.
    EXPECT_EQ(objects["0x0100000000001000"]["Properties"]["Parent"], "");
    EXPECT_EQ(objects["0x0100000000000102"]["Properties"]["Parent"], "");
    EXPECT_EQ(objects["0x0100000000001100"]["Properties"]["Parent"], "0x0100000000001000");

    // Characters and locations from the entities and locations, with their template features.
    ASSERT_EQ(c.meta["Characters"].size(), 3u);
    // DisplayName is a string key here; the name itself is looked up in the shared strings.
    EXPECT_EQ(c.meta["Characters"][1], json({{"AID", "0x0100000000000102"},
                                             {"DisplayName", "Ent_Robin.DisplayName"},
                                             {"ClothesVariableName", "Robin"},
                                             {"AtlasFileName", "or_robin"},
                                             {"BaseNameInAtlas", "Main"}}));
    EXPECT_EQ(c.meta["Locations"][1]["ID"], 2);
    EXPECT_EQ(c.meta["Locations"][1]["SpriteName"], "or_grove");
    EXPECT_EQ(c.meta["Locations"][0]["SoundIdleName"], "or_wind");
    EXPECT_EQ(c.meta["SpritePrefix"], "OR_");
    EXPECT_EQ(c.meta["UITextPlateLimits"], json::array({60, 120, 180}));
    EXPECT_EQ(c.meta["UITextBlockFontSize"], 28); // not given: the default
    // The three characters and the two locations make five.
    EXPECT_EQ(c.base["SharedObjs"].size(), 5u);
    // This goes into the importer's settings and not into the meta file checked above.
    EXPECT_EQ(r.settings.weaponCharacters, std::set<std::string>{"0x0100000000000103"});

    // Inline texts get keys; the option scripts stay as written, under keys of their own.
    const json& strings = c.chapters[0].strings.at("English")["Data"];
    // A key is built from the object's technical name and the property that held the text, so one
    // object can own several strings.
    EXPECT_EQ(objects["0x0100000000001101"]["Properties"]["Text"], "DFr_Dawn.Text");
    EXPECT_EQ(strings["DFr_Dawn.Text"], "Dawn comes over the orchard gate.");
    EXPECT_EQ(strings["DFr_Gladly.MenuText"], "What do you say?");
    // No semicolon is added and "premium" is not expanded, in contrast to the Expression strings
    // checked below.
    EXPECT_EQ(strings["DFr_Gift.StageDirections"], "premium -= 2");
    EXPECT_EQ(c.sharedStrings.at("English")["Data"]["Ent_Mira.DisplayName"], "Mira");
    EXPECT_EQ(c.sharedStrings.at("English")["Data"]["DefaultPlayerName"], "Robin");
    EXPECT_EQ(c.previewStrings.at("English")["Data"]["BookChapter2"], "The press");

    // Scripts in the story script.
    for (auto [object, script] : std::vector<std::pair<std::string, std::string>>{
             {"0x0100000000001106", "Remember.Helped = true;"},
             {"0x0100000000001107", "Currency.Premium -= 2; Remember.Helped = true;"},
             {"0x0100000000001113", "Currency.Gold += 2;"},
             {"0x0100000000001109", "Remember.Helped == true && Currency.Gold >= 0"},
             {"0x0100000000001202", "Currency.Gold > 100"},
             {"0x0100000000001204", "Currency.Gold += 1; Music.Romance = true;"},
             {"0x0100000000002104", "END;"}})
        EXPECT_EQ(objects[object]["Properties"]["Expression"], script) << object;

    // The choice keeps its three connections; dead ends leave their subchapter.
    EXPECT_EQ(targets(objects["0x0100000000001102"], 0).size(), 3u);
    // The true output leads to the enclosing Dialogue while the false output goes on to the next
    // object, so each output is linked separately.
    EXPECT_EQ(targets(objects["0x0100000000001202"], 0), std::vector<std::string>{"0x0100000000001200"});
    EXPECT_EQ(targets(objects["0x0100000000001202"], 1), std::vector<std::string>{"0x0100000000001203"});
    EXPECT_EQ(targets(objects["0x0100000000001205"], 0), std::vector<std::string>{"0x0100000000001200"});

    // The grid: the hero and the intro location first, then first use; chapter 2 lists the
    // grove again on purpose.
    EXPECT_EQ(c.grid, json::parse(R"({"Chapters":[
        {"CharactersIDs":["0x0100000000000102","0x0100000000000101","0x0100000000000103"],
         "LocationsIDs":["0x0100000000000201","0x0100000000000202"]},
        {"CharactersIDs":[],"LocationsIDs":["0x0100000000000202"]}]})"));

    // The reader's own variables are declared; the export's keep their values.
    std::map<std::string, std::string> values;
    // Values are kept as strings whatever the variable's type, so a boolean reads "False" and a
    // number "3".
    for (auto& ns : c.base["GlobalVariables"])
        for (auto& v : ns["Variables"])
            values[ns["Namespace"].get<std::string>() + "." + v["Variable"].get<std::string>()] = v["Value"];
    EXPECT_EQ(values["Clothes.Robin"], "0");
    EXPECT_EQ(values["Clothes.Mira"], "0");
    EXPECT_EQ(values["Currency.Gold"], "3");
    EXPECT_EQ(values["Remember.Helped"], "False");
}

// Here the texts arrive as keys with one table per language, so the same key must give different
// words in English and Russian.
TEST(Import, TheFolderExportKeepsItsLocalisationKeysInEveryLanguage) {
    ImportResult r = importSample("Lighthouse");
    ASSERT_TRUE(r.ok()) << joinDiagnostics(r.diagnostics);
    const CompiledBook& c = r.book.compiled;
    ASSERT_EQ(r.settings.languages.size(), 2u);
    EXPECT_EQ(r.settings.languages[1].englishName, "Russian");
    auto objects = objectsById(c);
    EXPECT_EQ(objects["0x0A00000000001101"]["Properties"]["Text"], "DFr_Storm.Text");
    EXPECT_EQ(c.chapters[0].strings.at("English")["Data"]["DFr_Storm.Text"],
              "Storm clouds gather over the lighthouse.");
    EXPECT_EQ(c.chapters[0].strings.at("Russian")["Data"]["DFr_Storm.Text"], "Над маяком собираются тучи.");
    // An option's script stays as written in the Russian table too; it is not a text to translate.
    EXPECT_EQ(c.chapters[0].strings.at("Russian")["Data"]["DFr_Wait.StageDirections"], "oil >= 1");
    EXPECT_EQ(c.sharedStrings.at("Russian")["Data"]["Ent_Keeper.DisplayName"], "Смотритель");
    EXPECT_EQ(c.sharedStrings.at("Russian")["Data"]["DefaultPlayerName"], "Смотритель");
    EXPECT_EQ(c.previewStrings.at("Russian")["Data"]["BookName"], "Маяк");
    EXPECT_EQ(c.meta["Locations"][1]["ID"], 2); // no "ID": its place
    // A condition may use "||" as long as it is the only joining operator; BrokenExport covers the
    // mix with "&&".
    EXPECT_EQ(objects["0x0A00000000001108"]["Properties"]["Expression"],
              "Remember.Climbed == false || Currency.Oil > 5");
    EXPECT_EQ(objects["0x0A00000000001105"]["Properties"]["Expression"], "Remember.Climbed = true;");
    // The last subchapter leads nowhere in the export: it ends the chapter.
    EXPECT_EQ(targets(objects["0x0A00000000001200"], 0), std::vector<std::string>{"0x0A00000000001000"});
}

// The order is given as chapter ids and replaces the one from the hierarchy. It has to be a full
// permutation: a chapter left out, a chapter named twice and an id that is no chapter are each
// refused.
TEST(Import, AChapterOrderCanBeNamedAndMustNameEachChapterOnce) {
    ImportOptions reversed;
    // The reverse of the order the same export gets when no options are passed, so the result
    // cannot come from the default.
    reversed.chapterOrder = {"0x0100000000002000", "0x0100000000001000"};
    ImportResult r = importSample("Orchard.json", reversed);
    EXPECT_EQ(r.book.compiled.meta["ChaptersEntryPoints"],
              json::array({"0x0100000000002000", "0x0100000000001000"}));

    struct Case {
        std::vector<std::string> order;
        std::string message;
    };
    // The second and third lists name both real chapters, so the only thing wrong with them is the
    // repeated id or the extra one, which belongs to a Dialogue.
    for (const Case& c : std::vector<Case>{
             {{"0x0100000000001000"}, "chapter 0x0100000000002000 is missing from the chapter order"},
             {{"0x0100000000001000", "0x0100000000001000", "0x0100000000002000"},
              "names 0x0100000000001000 twice"},
             {{"0x0100000000001100", "0x0100000000001000", "0x0100000000002000"},
              "names 0x0100000000001100, which is no chapter of the export"}}) {
        ImportOptions options;
        options.chapterOrder = c.order;
        ImportResult broken = importSample("Orchard.json", options);
        std::string all = joinDiagnostics(broken.diagnostics);
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }
}

// A small valid export (one chapter, one subchapter: a line, an instruction, a condition
// and a hub) that each case breaks in one way.
json smallExport() {
    // Pin ids leave four places per owner above a high base, so pins cannot clash with each other
    // or with object ids while n stays below 4. Owner 20 with n = 2 gives 0x7000000 + 82, written
    // 0x0000000007000052.
    auto pin = [](int owner, int n, std::vector<int> to) {
        json connections = json::array();
        for (int t : to)
            connections.push_back({{"Label", ""}, {"TargetPin", ""}, {"Target", id(t)}});
        return json{{"Text", ""},
                    {"Id", id(0x7000000 + owner * 4 + n)},
                    {"Owner", id(owner)},
                    {"Connections", connections}};
    };
    // A parent of 0 stands for none and becomes an empty string. The technical name joins type and
    // number, such as "Hub_21".
    auto object = [&](const char* type, int n, int parent, std::vector<json> in, std::vector<json> out) {
        return json{{"Type", type},
                    {"Properties",
                     {{"TechnicalName", std::string(type) + "_" + std::to_string(n)},
                      {"Id", id(n)},
                      {"Parent", parent ? id(parent) : ""},
                      {"InputPins", in},
                      {"OutputPins", out}}}};
    };
    json teller = object("Entity", 2, 0, {}, {});
    teller["Properties"]["DisplayName"] = "Narrator";
    // Gives the entity the template feature that carries a character's base name in the atlas, as
    // the speaker of the only line.
    teller["Template"]["Portrait"]["BaseNameInAtlas"] = "Teller";
    json hall = object("Location", 3, 0, {}, {});
    json settings = object("BookSettings", 4, 0, {}, {});
    // The settings object supplies the preview texts and the meta values, and two of the cases
    // below break exactly these.
    settings["Template"] = {{"BookPreview", {{"BookName", "Small"}, {"BookDescription", "A small book."}}},
                            {"BookMeta", {{"IntroLocation", 1}}}};
    json chapter = object("FlowFragment", 16, 0, {pin(16, 0, {17})}, {pin(16, 1, {})});
    // The input pin leads into the subchapter at the line, and the output pin leads back to the
    // chapter because no second subchapter follows.
    json dialogue = object("Dialogue", 17, 16, {pin(17, 0, {18})}, {pin(17, 1, {16})});
    // Attaching the location to the Dialogue ties the two together; object 3 is used nowhere else
    // in the flow.
    dialogue["Properties"]["Attachments"] = json::array({id(3)});
    json line = object("DialogueFragment", 18, 17, {pin(18, 0, {})}, {pin(18, 1, {19})});
    line["Properties"]["Speaker"] = id(2);
    line["Properties"]["Text"] = "Hello.";
    json instruction = object("Instruction", 19, 17, {pin(19, 0, {})}, {pin(19, 1, {20})});
    instruction["Properties"]["Expression"] = "Currency.Gold += 1";
    // Both outputs lead to the hub, so the condition is complete without needing a second branch.
    json condition = object("Condition", 20, 17, {pin(20, 0, {})}, {pin(20, 1, {21}), pin(20, 2, {21})});
    condition["Properties"]["Expression"] = "Currency.Gold > 1";
    json hub = object("Hub", 21, 17, {pin(21, 0, {})}, {pin(21, 1, {17})});
    // The order of the models matters: the NoChapter case keeps the first two, which must be the
    // character and the location.
    return json{
        {"Project", {{"TechnicalName", "Small"}}},
        {"GlobalVariables",
         json::array(
             {{{"Namespace", "Currency"},
               {"Variables", json::array({{{"Variable", "Gold"}, {"Type", "Integer"}, {"Value", "0"}}})}}})},
        {"Packages", json::array({{{"Name", "Main"},
                                   {"Models", json::array({teller, hall, settings, chapter, dialogue, line,
                                                           instruction, condition, hub})}}})}};
}

// Returns a reference into the export, so an edit made through it changes the file written
// afterwards. An unknown number throws, because a case that changed nothing would otherwise go
// unnoticed until the final check.
json& model(json& e, int n) {
    for (auto& o : e["Packages"][0]["Models"])
        if (o["Properties"]["Id"] == id(n)) return o;
    throw std::runtime_error("no object " + id(n));
}

// One way to spoil smallExport and the message that has to follow. The name becomes part of the
// test's name.
struct Broken {
    const char* name;
    // Changes the export in place, after the unbroken version has been imported once.
    std::function<void(json&)> breakIt;
    std::string object; // the object the message names, "" for the whole export
    std::string message;
};

// Needs no members: the parameter carries all that differs between the cases.
class BrokenExport : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenExport, IsRefusedWithItsOwnMessageNamingFileAndObject) {
    ScratchDir dir;
    json e = smallExport();
    {
        // The untouched export must import without complaint first, so whatever is reported later
        // can only come from the one change. The block keeps this run's problems apart from the
        // second run's.
        Diagnostics problems;
        std::ofstream(dir.path() / "Small.json") << e.dump();
        ImportResult fine = importExport(readToolExport(dir.path() / "Small.json", problems), {});
        ASSERT_TRUE(problems.empty() && fine.ok()) << joinDiagnostics(fine.diagnostics);
    }
    const Broken& c = GetParam();
    c.breakIt(e);
    // Overwrites the same file, so the expected messages name Small.json in every case.
    std::ofstream(dir.path() / "Small.json") << e.dump();
    Diagnostics problems;
    ImportResult r = importExport(readToolExport(dir.path() / "Small.json", problems), {});
    // A fault can be noticed while reading or while importing. Joining the lists leaves the test
    // indifferent to which step reports it.
    problems.insert(problems.end(), r.diagnostics.begin(), r.diagnostics.end());
    // For object 19 this is "Small.json: object 0x0000000000000013: ", and for a fault of the
    // whole export just "Small.json: ".
    const std::string where = "Small.json: " + (c.object.empty() ? "" : "object " + c.object + ": ");
    bool found = false;
    // rfind with position 0 tests for a prefix. Place and reason have to be in the same
    // diagnostic, while further diagnostics set off by the same change are tolerated.
    for (auto& d : problems)
        found = found || (d.text().rfind(where, 0) == 0 && d.message.find(c.message) != std::string::npos);
    EXPECT_TRUE(found) << "expected \"" << where << "..." << c.message << "\"\ngot:\n"
                       << joinDiagnostics(problems);
}

// Each name must be unique and made of letters and digits, because googletest builds the test
// names from them through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenExport,
    ::testing::Values(
        Broken{"ScriptTheStoryScriptCannotSay",
               [](json& e) { model(e, 19)["Properties"]["Expression"] = "Currency.Gold *= 2"; }, id(19),
               "cannot translate \"Currency.Gold *= 2\" into the story script: multiplies"},
        Broken{"ConditionMixingAllAndAny",
               [](json& e) {
                   // Each operator is fine on its own; it is the two together in one condition
                   // that must be refused.
                   model(e, 20)["Properties"]["Expression"] =
                       "Currency.Gold > 1 && Currency.Gold < 5 || Currency.Gold == 9";
               },
               id(20), "mixes \"&&\" and \"||\""},
        Broken{"MissingTarget",
               [](json& e) {
                   // Replaces the target of the line's only connection, so the line is named as
                   // the object and not the missing target.
                   model(e, 18)["Properties"]["OutputPins"][0]["Connections"][0]["Target"] = "0xDEAD";
               },
               id(18), "a connection leads to 0xDEAD, which the book does not hold"},
        Broken{"JumpToNothing",
               [](json& e) {
                   // The hub becomes a jump and loses its outputs, as a jump leaves through Target
                   // alone. That leaves the unknown target as the thing to report.
                   json& hub = model(e, 21);
                   hub["Type"] = "Jump";
                   hub["Properties"]["Target"] = "0xFEED";
                   hub["Properties"]["OutputPins"] = json::array();
               },
               id(21), "the jump's target is not in the chapter"},
        Broken{"TwoChaptersWithOneId", [](json& e) { e["Packages"][0]["Models"].push_back(model(e, 16)); },
               id(16), "two flow fragments have the id " + id(16) + ": each chapter needs an id of its own"},
        Broken{"TwoObjectsWithOneId", [](json& e) { model(e, 21)["Properties"]["Id"] = id(19); }, id(19),
               "two objects have the id " + id(19) + " (\"Instruction\" in Small.json and \"Hub\")"},
        Broken{"EmptyExport", [](json& e) { e["Packages"] = json::array(); }, "",
               "the export is empty: its packages hold no objects"},
        Broken{"NoChapter",
               [](json& e) {
                   // Character and location stay, so the package is not empty and the message must
                   // differ from the one for EmptyExport. The new array is built from copies
                   // before it replaces the old one.
                   auto& models = e["Packages"][0]["Models"];
                   models = json::array({models[0], models[1]});
               },
               "", "the export holds no chapter"},
        Broken{"ObjectWithoutType", [](json& e) { model(e, 21).erase("Type"); }, id(21),
               "the object has no \"Type\""},
        Broken{"PinScript",
               [](json& e) { model(e, 21)["Properties"]["InputPins"][0]["Text"] = "Currency.Gold = 0"; },
               id(21), "carries the script \"Currency.Gold = 0\": the reader runs no pin scripts"},
        Broken{"ScriptOnALine",
               [](json& e) { model(e, 18)["Properties"]["Expression"] = "Currency.Gold = 1"; }, id(18),
               "stands on a DialogueFragment, where the reader never runs it"},
        Broken{"HubWithTwoWays",
               [](json& e) {
                   // Adds a second way out beside the one to the Dialogue. Its target exists, so
                   // the number of connections is the only fault.
                   model(e, 21)["Properties"]["OutputPins"][0]["Connections"].push_back(
                       {{"Label", ""}, {"TargetPin", ""}, {"Target", id(18)}});
               },
               id(21), "the reader follows only the first of the 2 connections of its output"},
        Broken{"TextVariable",
               [](json& e) {
                   // Only whole numbers and booleans are used elsewhere in these exports; a text
                   // variable is refused by its full name, with no object to point at.
                   e["GlobalVariables"][0]["Variables"].push_back(
                       {{"Variable", "Name"}, {"Type", "String"}, {"Value", "Anna"}});
               },
               "", "variable Currency.Name is of the type \"String\""},
        Broken{"UnknownMetaKey", [](json& e) { model(e, 4)["Template"]["BookMeta"]["Colour"] = 1; }, id(4),
               "BookMeta: \"Colour\" is no meta key"},
        Broken{"MetaOfTheWrongType",
               [](json& e) { model(e, 4)["Template"]["BookMeta"]["IntroLocation"] = "first"; }, id(4),
               "BookMeta: \"IntroLocation\" cannot be \"first\""},
        Broken{"SpeakerIsNoCharacter", [](json& e) { model(e, 18)["Properties"]["Speaker"] = id(3); }, id(18),
               "the speaker is not a character of the meta file"},
        Broken{"LineDirectlyInTheChapter", [](json& e) { model(e, 18)["Properties"]["Parent"] = id(16); },
               id(18), "a line or jump directly inside the chapter"},
        Broken{"MissingTextInALanguage",
               [](json& e) {
                   // With tables present the texts in the objects act as keys: "Hello." is found
                   // in English but not in Russian, while "Narrator" is in both.
                   e["Localization"] = {{"en", {{"Hello.", "Hello."}, {"Narrator", "Narrator"}}},
                                        {"ru", {{"Narrator", "Рассказчик"}}}};
                   // The preview texts stand in neither table, so they are taken out to keep the
                   // line's text as the missing one.
                   model(e, 4)["Template"]["BookPreview"] = json::object();
               },
               id(18), "string \"Hello.\" is missing from Russian"},
        Broken{"LanguageWithoutAName",
               [](json& e) {
                   // The table itself is complete; only its language code is unknown, so the
                   // message concerns the export as a whole.
                   e["Localization"] = {{"xx", {{"Hello.", "Hi"}, {"Narrator", "N"}}}};
               },
               "", "the language \"xx\" has no English name"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bookc::test
