// The asset grid builder: chapters numbered as they are added, each name listed once in the
// chapter that adds it first; linked from flows, the hero and the intro location come first.
#include "tools/bookc/AssetGridLinker.h"

#include <gtest/gtest.h>

namespace bookc {
namespace {

using json = nlohmann::ordered_json;

TEST(AssetGridLinker, ChaptersCollectWhatEachAddsFirst) {
    AJAssetGridLinker linker;
    linker.AddChapter();
    linker.AddCharacter("Anna", "a1");
    linker.AddLocation("Glade", "l1");
    EXPECT_EQ(linker.CurrentChapter, 1);
    EXPECT_TRUE(linker.IsCharacterAdded("Anna"));
    EXPECT_FALSE(linker.IsLocationAdded("Cave"));
    linker.AddChapter();
    EXPECT_EQ(linker.CurrentChapter, 2);
    EXPECT_EQ(linker.AssetsByChapters[1].ChapterN, 2);
    EXPECT_TRUE(linker.CurrentCharacterNames().empty());
    linker.AddLocation("Cave", "l2");
    EXPECT_EQ(linker.CurrentLocationNames(), std::vector<std::string>{"Cave"});
    EXPECT_EQ(linker.CurrentLocationIDs(), std::vector<std::string>{"l2"});
    EXPECT_EQ(linker.AddedLocs, (std::vector<std::string>{"Glade", "Cave"}));
    EXPECT_EQ(linker.ToJson(), json::parse(R"({"Chapters":[{"CharactersIDs":["a1"],"LocationsIDs":["l1"]},
                                                          {"CharactersIDs":[],"LocationsIDs":["l2"]}]})"));
}

TEST(AssetGridLinker, LinksTheGridFromTheFlows) {
    const json meta = json::parse(R"({"IntroLocation": 2,
        "Characters": [{"AID": "teller", "BaseNameInAtlas": "Teller"}, {"AID": "hero", "BaseNameInAtlas": "Main"},
                       {"AID": "anna", "BaseNameInAtlas": "Anna"}],
        "Locations": [{"AID": "glade", "ID": 1}, {"AID": "cave", "ID": 7}]})");
    const json one = json::parse(R"({"Objects": [
        {"EType": 1, "Properties": {"Id": "d1", "Attachments": ["glade", "anna"]}},
        {"EType": 4, "Properties": {"Id": "f1", "Speaker": "teller"}},
        {"EType": "DialogueFragment", "Properties": {"Id": "f2", "Speaker": "nobody"}},
        {"EType": 5, "Properties": {"Id": "i1", "Expression": "Currency.Gold += 1; Location.loc = 7;"}}]})");
    const json two = json::parse(R"({"Objects": [
        {"EType": 4, "Properties": {"Id": "f3", "Speaker": "anna"}},
        {"EType": 4, "Properties": {"Id": "f4", "Speaker": "hero"}}]})");
    GridChapter first{&one, {}, {}}, second{&two, {"anna", "0xBAD"}, {"glade"}};
    // Chapter 1: the hero and the intro location (the second), then first use in object
    // order; chapter 2 lists only what it names on purpose, an id naming nothing included.
    EXPECT_EQ(linkAssetGrid(meta, {first, second}), json::parse(R"({"Chapters":[
        {"CharactersIDs":["hero","anna","teller"],"LocationsIDs":["cave","glade"]},
        {"CharactersIDs":["anna","0xBAD"],"LocationsIDs":["glade"]}]})"));
}

} // namespace
} // namespace bookc
