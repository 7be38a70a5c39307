#pragma once
// The asset grid ("Bin/AssetsByChapters.json"): which chapter's bundle carries which
// character atlases and location pictures. A chapter lists what it uses first; the reader
// then finds each asset in the first chapter listing it.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bookc {

struct AJChapterAsset {
    int ChapterN = 0;
    std::vector<std::string> CharacterIDs, CharacterNames;
    std::vector<std::string> LocationIDs, LocationNames;
};

// Builds the grid chapter by chapter: after AddChapter, what is added goes to that chapter.
class AJAssetGridLinker {
  public:
    std::vector<std::string> AddedChs, AddedLocs; // names already added, in any chapter
    std::vector<AJChapterAsset> AssetsByChapters;
    int CurrentChapter = 0; // 1-based; 0 before the first chapter

    void AddChapter();
    void AddCharacter(const std::string& name, const std::string& aid);
    void AddLocation(const std::string& name, const std::string& aid);
    bool IsCharacterAdded(const std::string& name) const;
    bool IsLocationAdded(const std::string& name) const;
    const std::vector<std::string>& CurrentCharacterNames() const;
    const std::vector<std::string>& CurrentCharacterIDs() const;
    const std::vector<std::string>& CurrentLocationNames() const;
    const std::vector<std::string>& CurrentLocationIDs() const;

    // {"Chapters":[{"CharactersIDs":[...],"LocationsIDs":[...]}, ...]}
    nlohmann::ordered_json ToJson() const;

  private:
    AJChapterAsset& current();
    const AJChapterAsset& current() const;
};

// One chapter as the grid is linked from it: its flow file and the ids it lists beyond first
// use (ids that name nothing are kept as they are).
struct GridChapter {
    const nlohmann::ordered_json* flow = nullptr; // {"Objects":[...]}
    std::vector<std::string> extraCharacters, extraLocations;
};

// Links the grid from the linked files: each chapter lists, in the order its objects stand,
// the characters that speak or are attached to a subchapter and the locations attached to a
// subchapter or moved to by "Location.loc", each the first time the book uses it; chapter 1
// starts with the hero and the intro location, which the look chooser shows before any line.
// Characters and locations are named by their AIDs. `meta` is the book's Meta.json.
nlohmann::ordered_json linkAssetGrid(const nlohmann::ordered_json& meta,
                                     const std::vector<GridChapter>& chapters);

} // namespace bookc
