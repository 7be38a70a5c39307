/*
 * Keeps one book's saved progress consistent as chapters are read and downloaded. Snapshots are
 * looked up by kind with a linear search and replaced in place, while the download state is spread
 * over BinVersion, the per-chapter versions and AssetsGridV2, which are reset or updated together.
 * Chapter numbers in the download methods start at 1 and are turned into grid positions by
 * subtracting 1.
 */
#include "foundation/BookLoadData.h"

#include "engine/json/Json.h"
#include "foundation/OwnDebug.h"

#include <algorithm>

namespace {

bool sameIds(const std::vector<std::string>& stored, const std::vector<std::string>& fresh) {
    // Needed because the search below only proves that the fresh ids are stored; a stored list
    // with extra ids would pass it.
    if (stored.size() != fresh.size()) return false;
    return std::all_of(fresh.begin(), fresh.end(), [&](const std::string& id) {
        return std::find(stored.begin(), stored.end(), id) != stored.end();
    });
}

} // namespace

// The pointer leads into the Snapshots vector, so a later SetSnapshot that appends a new kind can
// invalidate it.
const StorySnapshot* BookLoadData::GetSnapshot(ESnapshotType type) const {
    for (const auto& snapshot : Snapshots)
        if (snapshot.Type == type) return &snapshot;
    return nullptr;
}

StorySnapshot* BookLoadData::GetSnapshot(ESnapshotType type) {
    for (auto& snapshot : Snapshots)
        if (snapshot.Type == type) return &snapshot;
    return nullptr;
}

void BookLoadData::SetSnapshot(ESnapshotType type, const StorySnapshot& snapshot) {
    if (StorySnapshot* existing = GetSnapshot(type))
        *existing = snapshot;
    else
        Snapshots.push_back(snapshot);
}

void BookLoadData::SaveChapterSnapshot(int chapterIndex, const StorySnapshot& snapshot) {
    SnapshotsByChapters[chapterIndex] = snapshot;
}

std::optional<int> BookLoadData::NextChapterToStart() const {
    const auto& sf = StartedAndFinishedChapters;
    // {3, 3} gives 3, the index of the fourth chapter, and {4, 3} gives none because that chapter
    // is already started. The size test covers a list that was loaded with fewer than two entries.
    if (sf.size() < 2 || sf[0] != sf[1]) return std::nullopt;
    return sf[1];
}

bool BookLoadData::isBookWasDownloaded() const {
    bool downloaded = !BinVersion.empty();
    OwnDebug::Log(std::string("isBookWasDownloaded ") + (downloaded ? "True" : "False"));
    return downloaded;
}

void BookLoadData::InitFirstDownload(const std::string& binVersion) {
    OwnDebug::Log("InitFirstDownload " + binVersion);
    BinVersion = binVersion;
    // Chapter versions recorded for earlier content do not carry over to the new download.
    DownloadedChaptersVersion.clear();
}

void BookLoadData::SetAssetsGridV2(const AJGridAssetJSON& grid) {
    AssetsGridV2 = grid;
    OwnDebug::Log("устанавливаем сетку ассетов" + engine::json::write(grid));
}

void BookLoadData::CheckAssetsGridV2Size(const AJGridAssetJSON& newGrid) {
    // Growth applies only to a grid that is already set; the first one comes through
    // SetAssetsGridV2.
    if (!AssetsGridV2) return;
    size_t oldCount = AssetsGridV2->Chapters.size();
    if (oldCount >= newGrid.Chapters.size()) return;
    OwnDebug::Log("сетка ассетов увеличилась с " + std::to_string(oldCount) + " до " +
                  std::to_string(newGrid.Chapters.size()));
    OwnDebug::Log("текущая " + engine::json::write(*AssetsGridV2));
    // With 5 stored chapters and 8 new ones, entries 5 to 7 are appended. The first 5 stay as they
    // were, so differences in them can still be found by IsChapterGridsEqual.
    AssetsGridV2->Chapters.insert(AssetsGridV2->Chapters.end(), newGrid.Chapters.begin() + oldCount,
                                  newGrid.Chapters.end());
    OwnDebug::Log("новая " + engine::json::write(*AssetsGridV2));
}

// Clearing BinVersion also makes isBookWasDownloaded return false.
void BookLoadData::ClearAssetsGridAndDonloadedChapterInfo() {
    AssetsGridV2.reset();
    BinVersion.clear();
    DownloadedChaptersVersion.clear();
}

// An empty string means no version is recorded for the chapter.
std::string BookLoadData::GetChapterVersion(int chapterNumber) const {
    auto it = DownloadedChaptersVersion.find(chapterNumber);
    return it == DownloadedChaptersVersion.end() ? std::string() : it->second;
}

void BookLoadData::UpdateGridV2Info(int chapterNumber, const AJGridAssetChapterJSON& chapterEntry) {
    // The test for numbers below 1 comes before the cast, since a negative number would turn into
    // a huge size_t. A grid of 5 chapters accepts 1 to 5.
    if (!AssetsGridV2 || chapterNumber < 1 ||
        static_cast<size_t>(chapterNumber) > AssetsGridV2->Chapters.size())
        return;
    AssetsGridV2->Chapters[chapterNumber - 1] = chapterEntry;
}

void BookLoadData::UpdateChapterVersionWithGrid(int chapterNumber, const std::string& version,
                                                const AJGridAssetChapterJSON& chapterEntry) {
    // The version is recorded even when the grid has no such chapter and the next call changes
    // nothing.
    SetChapterVersion(chapterNumber, version);
    UpdateGridV2Info(chapterNumber, chapterEntry);
}

bool BookLoadData::IsChapterGridsEqual(int chapterNumber, const AJGridAssetChapterJSON& newEntry) const {
    if (!AssetsGridV2 || chapterNumber < 1 ||
        static_cast<size_t>(chapterNumber) > AssetsGridV2->Chapters.size())
        return false;
    const auto& stored = AssetsGridV2->Chapters[chapterNumber - 1];
    return sameIds(stored.CharactersIDs, newEntry.CharactersIDs) &&
           sameIds(stored.LocationsIDs, newEntry.LocationsIDs);
}
