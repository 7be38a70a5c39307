/*
 * Decides which character and location ids each chapter lists, walking the chapters' flows in book
 * order. linkAssetGrid collects the known ids from the metadata, opens a chapter on the linker,
 * then feeds it ids as the flow objects mention them. The linker's book-wide lists keep an id used
 * in one chapter from being listed again on use in a later one. Extra ids skip that test and are
 * compared with the current chapter alone.
 */
#include "tools/bookc/AssetGridLinker.h"

#include "tools/bookc/FlowJson.h"
#include "tools/bookc/Script.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>
#include <map>

namespace bookc {
namespace {

using json = nlohmann::ordered_json;

bool has(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void AJAssetGridLinker::AddChapter() {
    AJChapterAsset chapter;
    // Numbered by position, so ChapterN - 1 is the index that current() reads: with two chapters
    // present, the next gets 3.
    chapter.ChapterN = static_cast<int>(AssetsByChapters.size()) + 1;
    AssetsByChapters.push_back(std::move(chapter));
    CurrentChapter = AssetsByChapters.back().ChapterN;
}

// Opens chapter 1 if there is none, so an asset added before AddChapter has a home; an AddChapter
// after that opens chapter 2. The reference points into AssetsByChapters and may dangle once
// another chapter is added.
AJChapterAsset& AJAssetGridLinker::current() {
    if (AssetsByChapters.empty()) AddChapter();
    return AssetsByChapters[CurrentChapter - 1];
}

const AJChapterAsset& AJAssetGridLinker::current() const {
    // A const call can't open a chapter, so before the first one the getters read this shared
    // empty chapter, which outlives the references they return.
    static const AJChapterAsset none;
    return AssetsByChapters.empty() ? none : AssetsByChapters[CurrentChapter - 1];
}

// Adds without looking for duplicates, so callers test first. Name and id are pushed together to
// keep the chapter's two lists parallel.
void AJAssetGridLinker::AddCharacter(const std::string& name, const std::string& aid) {
    AddedChs.push_back(name);
    current().CharacterNames.push_back(name);
    current().CharacterIDs.push_back(aid);
}

void AJAssetGridLinker::AddLocation(const std::string& name, const std::string& aid) {
    AddedLocs.push_back(name);
    current().LocationNames.push_back(name);
    current().LocationIDs.push_back(aid);
}

bool AJAssetGridLinker::IsCharacterAdded(const std::string& name) const {
    return has(AddedChs, name);
}
bool AJAssetGridLinker::IsLocationAdded(const std::string& name) const {
    return has(AddedLocs, name);
}
const std::vector<std::string>& AJAssetGridLinker::CurrentCharacterNames() const {
    return current().CharacterNames;
}
const std::vector<std::string>& AJAssetGridLinker::CurrentCharacterIDs() const {
    return current().CharacterIDs;
}
const std::vector<std::string>& AJAssetGridLinker::CurrentLocationNames() const {
    return current().LocationNames;
}
const std::vector<std::string>& AJAssetGridLinker::CurrentLocationIDs() const {
    return current().LocationIDs;
}

// Names and ChapterN are not written; a chapter's number is its place in the array.
json AJAssetGridLinker::ToJson() const {
    json chapters = json::array();
    for (auto& chapter : AssetsByChapters)
        chapters.push_back(
            json{{"CharactersIDs", chapter.CharacterIDs}, {"LocationsIDs", chapter.LocationIDs}});
    return json{{"Chapters", chapters}};
}

json linkAssetGrid(const json& meta, const std::vector<GridChapter>& chapters) {
    std::vector<std::string> characters, heroes, locations;
    std::map<int, std::string> locationByNumber;
    for (auto& c : jsonList(meta, "Characters")) {
        characters.push_back(jsonText(c, "AID"));
        if (jsonText(c, "BaseNameInAtlas") == "Main") heroes.push_back(jsonText(c, "AID"));
    }
    for (auto& l : jsonList(meta, "Locations")) {
        locations.push_back(jsonText(l, "AID"));
        if (l.contains("ID") && l["ID"].is_number_integer())
            locationByNumber.emplace(l["ID"].get<int>(), jsonText(l, "AID"));
    }

    AJAssetGridLinker linker;
    auto character = [&](const std::string& aid) {
        // An aid the metadata doesn't know is dropped silently, as is one already listed in any
        // chapter.
        if (has(characters, aid) && !linker.IsCharacterAdded(aid)) linker.AddCharacter(aid, aid);
    };
    auto location = [&](const std::string& aid) {
        if (has(locations, aid) && !linker.IsLocationAdded(aid)) linker.AddLocation(aid, aid);
    };
    for (size_t n = 0; n < chapters.size(); ++n) {
        linker.AddChapter();
        if (n == 0) {
            for (auto& hero : heroes)
                character(hero);
            int intro = meta.contains("IntroLocation") && meta["IntroLocation"].is_number_integer()
                            ? meta["IntroLocation"].get<int>()
                            : 0;
            // IntroLocation is a 1-based place in the Locations list, not an ID. Missing,
            // non-integer, zero or negative values become 16, which reads locations[15]; a book
            // with fewer locations gets no intro entry.
            if (intro <= 0) intro = 16;
            if (intro <= static_cast<int>(locations.size())) location(locations[intro - 1]);
        }
        if (chapters[n].flow)
            for (auto& o : jsonList(*chapters[n].flow, "Objects")) {
                // One arm is a temporary, so the conditional yields a temporary either way, and
                // the const reference keeps it alive for the loop body.
                const json& p = o.contains("Properties") ? o["Properties"] : json::object();
                switch (flowKind(o)) {
                case 1: // a subchapter: its attachments
                    for (auto& attached : jsonList(p, "Attachments"))
                        if (attached.is_string()) {
                            // An attachment doesn't say which sort it is, so both are tried and
                            // the one whose list lacks the id ignores it.
                            character(attached.get<std::string>());
                            location(attached.get<std::string>());
                        }
                    break;
                case 4:
                    character(jsonText(p, "Speaker"));
                    break;
                case 5:
                    for (auto& s : statements(jsonText(p, "Expression"))) {
                        auto a = parseAssignment(s);
                        auto number = a ? parseInt(a->operand) : std::nullopt;
                        // Only a plain assignment of an integer names its target here:
                        // "Location.loc = 7" looks up the location with ID 7, while other
                        // operators and non-numeric operands are passed over.
                        if (a && a->variable == "Location.loc" && a->op == "=" && number &&
                            locationByNumber.count(*number))
                            location(locationByNumber[*number]);
                    }
                    break;
                default:
                    break;
                }
            }
        // Listed on purpose beyond first use; a listed id may name nothing.
        for (auto& id : chapters[n].extraCharacters)
            if (!has(linker.CurrentCharacterIDs(), id)) linker.AddCharacter(id, id);
        // A location first listed in chapter 1 can be repeated in chapter 3 this way, but not
        // twice within one chapter.
        for (auto& id : chapters[n].extraLocations)
            if (!has(linker.CurrentLocationIDs(), id)) linker.AddLocation(id, id);
    }
    return linker.ToJson();
}

} // namespace bookc
