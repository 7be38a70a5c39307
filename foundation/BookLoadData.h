#pragma once
// The saved progress of one book: story snapshots by kind and per chapter, downloaded
// content versions, the asset grid and the look chosen at the book's start.
#include "story/AssetsByChaptersRecords.h"
#include "story/EMusicType.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class ESnapshotType : int { LastDialogPhrase = 0, LastCheckpoint = 1, LastChapterStart = 2 };
enum class ReadingProgress : int { Locked = 0, Pause = 1, Finished = 2, LastAvailableChapter = 3 };

// One saved story position.
struct StorySnapshot {
    ESnapshotType Type = ESnapshotType::LastDialogPhrase;
    std::map<std::string, int> GlobalVariables; // "Namespace.Variable" -> value
    std::string EntryObjectID;
    int CurrentChapterIndex = 0; // 0-based
    std::string CurrentSubchapterID;
    std::optional<std::string> CurrentOverridedMainID;
    EMusicType CurrentMusic = EMusicType::Silence;
    std::string CurrentLocationAID;
    // Not saved and not compared: the version of the story's variable table that
    // GlobalVariables was last copied from (0: unknown), so an unchanged table is not copied
    // into a snapshot taken again, and the version of its set of names, so values are copied
    // between the two without matching names.
    struct VariablesStamp {
        uint64_t version = 0;
        uint64_t names = 0;
        bool operator==(const VariablesStamp&) const { return true; }
    } CopiedVariables;
    // Not saved and not compared: the entry object's place in the flow table it was taken
    // from, tried first when the snapshot is loaded (only while that place holds the id).
    struct PlaceHint {
        uint32_t place = UINT32_MAX;
        bool operator==(const PlaceHint&) const { return true; }
    } EntryPlace;

    bool operator==(const StorySnapshot&) const = default;

    template <class V> void Fields(V& v) {
        v("Type", Type);
        v("GlobalVariables", GlobalVariables);
        v("EntryObjectID", EntryObjectID);
        v("CurrentChapterIndex", CurrentChapterIndex);
        v("CurrentSubchapterID", CurrentSubchapterID);
        v("CurrentOverridedMainID", CurrentOverridedMainID);
        v("CurrentMusic", CurrentMusic);
        v("CurrentLocationAID", CurrentLocationAID);
    }
};

struct BookLoadData {
    std::string ID;
    std::vector<StorySnapshot> Snapshots; // at most one per kind
    std::map<int, StorySnapshot> SnapshotsByChapters;
    bool IsFinished = false;
    ReadingProgress readingProgress = ReadingProgress::Locked;
    std::vector<int> StartedAndFinishedChapters = {0, 0}; // [last started, last finished]
    std::string PlayerName;
    int PlayerHairChoice = 0;
    int PlayerClothesChoice = 0;
    int PlayerRaceChoice = 0;
    int PlayerGenderChoice = 0;
    int countClickedDialog = 0;
    bool DiamondsWerePaid = false;
    bool WasCurrentChapterPaid = false;
    bool NeedToInitializeNewChapter = false;
    std::string BinVersion;                               // "" when nothing is cached
    std::map<int, std::string> DownloadedChaptersVersion; // chapter number -> version
    std::optional<AJGridAssetJSON> AssetsGrid;
    std::optional<AJGridAssetJSON> AssetsGridV2;

    BookLoadData() = default;
    explicit BookLoadData(std::string id) : ID(std::move(id)) {}

    const StorySnapshot* GetSnapshot(ESnapshotType type) const;
    StorySnapshot* GetSnapshot(ESnapshotType type);
    // Replaces the snapshot of that kind, or appends it.
    void SetSnapshot(ESnapshotType type, const StorySnapshot& snapshot);
    void SaveChapterSnapshot(int chapterIndex, const StorySnapshot& snapshot);
    // The 0-based index of the chapter after the last finished one while it has not been
    // started (both counters equal); none while a chapter is under way.
    std::optional<int> NextChapterToStart() const;

    bool isBookWasDownloaded() const;
    void InitFirstDownload(const std::string& binVersion);
    void UpdateBinVersion(const std::string& binVersion) { BinVersion = binVersion; }

    bool IsAssetsGridV2Set() const { return AssetsGridV2.has_value(); }
    void SetAssetsGridV2(const AJGridAssetJSON& grid);
    // Appends the chapters a larger new grid has beyond the stored one.
    void CheckAssetsGridV2Size(const AJGridAssetJSON& newGrid);
    void ClearAssetsGridAndDonloadedChapterInfo();

    std::string GetChapterVersion(int chapterNumber) const;
    void SetChapterVersion(int chapterNumber, const std::string& version) {
        DownloadedChaptersVersion[chapterNumber] = version;
    }
    // Chapter numbers are 1-based; a number outside the stored grid changes nothing.
    void UpdateGridV2Info(int chapterNumber, const AJGridAssetChapterJSON& chapterEntry);
    void UpdateChapterVersionWithGrid(int chapterNumber, const std::string& version,
                                      const AJGridAssetChapterJSON& chapterEntry);
    // Same ids in any order count as equal; a chapter the stored grid lacks is not equal.
    bool IsChapterGridsEqual(int chapterNumber, const AJGridAssetChapterJSON& newEntry) const;

    const std::string& ToString() const { return ID; }

    template <class V> void Fields(V& v) {
        v("ID", ID);
        v("Snapshots", Snapshots);
        v("SnapshotsByChapters", SnapshotsByChapters);
        v("IsFinished", IsFinished);
        v("readingProgress", readingProgress);
        v("StartedAndFinishedChapters", StartedAndFinishedChapters);
        v("PlayerName", PlayerName);
        v("PlayerHairChoice", PlayerHairChoice);
        v("PlayerClothesChoice", PlayerClothesChoice);
        v("PlayerRaceChoice", PlayerRaceChoice);
        v("PlayerGenderChoice", PlayerGenderChoice);
        v("countClickedDialog", countClickedDialog);
        v("DiamondsWerePaid", DiamondsWerePaid);
        v("WasCurrentChapterPaid", WasCurrentChapterPaid);
        v("NeedToInitializeNewChapter", NeedToInitializeNewChapter);
        v("BinVersion", BinVersion);
        v("DownloadedChaptersVersion", DownloadedChaptersVersion);
        v("AssetsGrid", AssetsGrid);
        v("AssetsGridV2", AssetsGridV2);
    }
};
