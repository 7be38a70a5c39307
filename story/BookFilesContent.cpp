/*
 * Serves a whole book from memory, one chapter at a time, and fills such a content from a folder
 * of bundles. The zero-based current chapter selects the flow and the strings, while meta, music
 * and ambience are shared by all chapters. Lookups differ in how they fail: some return null or an
 * empty value, others throw std::out_of_range. The folder reader sets the meta early, because the
 * number of chapters and the ambience clip names come from it.
 */
#include "story/BookFilesContent.h"

#include "story/BookFiles.h"
#include "story/BundleNames.h"

#include <filesystem>
#include <stdexcept>

namespace {

// Static, so the reference handed out stays valid after the call.
const AJLinkerOutputChapterFlow& emptyFlow() {
    static const AJLinkerOutputChapterFlow empty;
    return empty;
}

} // namespace

// Takes a number from 1 and stores an index from 0: of three chapters, 3 is stored as 2 and 4 is
// refused. A refusal leaves the current chapter as it was.
bool BookFilesContent::SetCurrentChapter(int chapterN) {
    if (chapterN < 1 || chapterN > ChapterCount()) return false;
    current_ = chapterN - 1;
    return true;
}

const AJLinkerOutputChapterFlow& BookFilesContent::GetChapterFlowJSONFile() const {
    // The index starts at 0 even before a flow has been added, so the range check is what covers a
    // book without chapters.
    return current_ < ChapterCount() ? ChapterFlows[static_cast<size_t>(current_)] : emptyFlow();
}

const std::string& BookFilesContent::GetBookLocalizString(std::string_view key) const {
    // The strings are a separate list that may be shorter than the flows. A chapter without a
    // table of its own falls back to the shared strings alone.
    if (static_cast<size_t>(current_) < ChapterStrings.size()) {
        if (const std::string* text = ChapterStrings[static_cast<size_t>(current_)].FindAfter(SharedStrings, key))
            return *text;
    } else if (const std::string* text = SharedStrings.Find(key)) {
        return *text;
    }
    return NoBookString();
}

uint64_t BookFilesContent::BookStringsVersion() const {
    if (static_cast<size_t>(current_) < ChapterStrings.size())
        return ChapterStrings[static_cast<size_t>(current_)].MergedVersion(SharedStrings);
    // No merge exists for such a chapter. Merges are numbered from 1, so 0 cannot be mistaken for
    // one.
    return 0;
}

std::vector<std::string> BookFilesContent::GetBookCurrenciesVars() const {
    // The leading :: is needed: inside the class the member's name hides the free function that
    // takes the meta.
    return ::GetBookCurrenciesVars(GetMeta());
}

std::string BookFilesContent::GetChapterEntryPoint(int chapterIndex) const {
    // The index counts from 0, unlike SetCurrentChapter: the first chapter's entry point is at 0.
    if (chapterIndex < 0 || static_cast<size_t>(chapterIndex) >= GetMeta().ChaptersEntryPoints.size())
        throw std::out_of_range("no entry point for chapter index " + std::to_string(chapterIndex));
    return GetMeta().ChaptersEntryPoints[static_cast<size_t>(chapterIndex)];
}

std::string BookFilesContent::GetIntroLocation() {
    return GetIntroLocationAID(GetMeta()).value_or("");
}

// The pointer leads into the held meta, so it must not be kept across SetMeta or a change made
// through EditMeta.
const AJMetaCharacterData* BookFilesContent::GetCHMetaDataByAID(std::string_view aid) const {
    return meta_.Character(aid);
}

std::string BookFilesContent::GetChAtlasNameByAID(std::string_view aid) const {
    const auto* character = GetCHMetaDataByAID(aid);
    if (!character) throw std::out_of_range("character with aid " + std::string(aid) + " not found in meta");
    return character->BaseNameInAtlas;
}

// Matches the location's own ID, not its place in the list, and the first match wins.
const AJMetaLocationData* BookFilesContent::GetLocationMetaDataByID(int id) const {
    for (const auto& location : GetMeta().Locations)
        if (location.ID == id) return &location;
    return nullptr;
}

engine::AudioClipPtr BookFilesContent::GetMusicClip(const std::string& lowerKindName) const {
    auto it = Music.find(lowerKindName);
    // The name is looked up as given, so it must already be in lower case. An absent mood throws,
    // while an absent ambience clip below gives null.
    if (it == Music.end()) throw std::out_of_range("no music kind " + lowerKindName);
    return it->second;
}

// The first location with this AID decides: if its clip was not loaded, the answer is null and no
// later location is tried.
engine::AudioClipPtr BookFilesContent::GetLocationIdle(const std::string& locationAid) {
    for (const auto& location : GetMeta().Locations) {
        if (location.AID != locationAid) continue;
        auto it = Ambience.find(location.SoundIdleName);
        return it == Ambience.end() ? nullptr : it->second;
    }
    return nullptr;
}

SpritePtr BookFilesContent::GetChapterPicture(int chapterN, const std::string& path) {
    // A chapter outside the book or listed as missing is reported and throws. A chapter within the
    // book that merely has no entry in ChapterBundles gives a null picture instead.
    if (chapterN < 1 || chapterN > ChapterCount() || MissingChapterBundles.count(chapterN)) {
        const std::string message =
            "no bundle of chapter " + std::to_string(chapterN) + " of book " + GetMeta().UniqueID;
        // The report has to come before the throw, which leaves the function. Without a solver the
        // throw is all that happens.
        if (loadSolver)
            loadSolver->Activate(GetMeta().UniqueID,
                                 LoadBookException{GetMeta().UniqueID, chapterN, "",
                                                   LoadBookExceptionTypeE::NoChapterInABundles, message});
        throw std::out_of_range(message);
    }
    auto it = ChapterBundles.find(chapterN);
    return it == ChapterBundles.end() ? nullptr : LoadBundleSprite(it->second.get(), path);
}

namespace {

engine::Result<std::shared_ptr<engine::Bundle>>
openBundle(const std::filesystem::path& folder, const std::string& bookId, const std::string& name) {
    const std::string key = BundleKeyFor(bookId, name);
    return engine::Bundle::openFile((folder / key).string());
}

// An absent asset is an error naming its path; the caller decides whether that ends the read.
engine::Result<std::string> textOf(const engine::Bundle& bundle, const std::string& path) {
    const engine::AssetInfo* asset = bundle.find(path);
    if (!asset) return engine::fail("missing " + path);
    return bundle.readText(*asset);
}

} // namespace

// The bin bundle, meta, base and every chapter's bundle and flow are required, and the first
// failure among them discards the partly filled content. The grid, strings, music and ambience are
// optional and stay empty when they cannot be read.
engine::Result<std::unique_ptr<BookFilesContent>> ReadBookFromBundleFolder(const std::string& folder,
                                                                           const std::string& bookId,
                                                                           const std::string& version,
                                                                           const std::string& languageName) {
    // Both values become parts of paths, so they are checked before the first path is built.
    if (!IsSafeContentName(bookId) || !IsSafeContentName(version))
        return engine::fail("unsafe book id or version");
    const std::string lower = ToLowerAscii(bookId);
    const std::string root = "Assets/Bundles/" + bookId + "/";
    auto content = std::make_unique<BookFilesContent>();

    // Bundle names use the lower-case id, asset paths the id as given: book "Moon" in version 2
    // opens "v2/moon_bin_v2" and reads "Assets/Bundles/Moon/Bin/Meta.json" from it.
    auto bin = openBundle(folder, bookId, "v" + version + "/" + lower + "_bin_v" + version);
    if (!bin) return engine::fail(bin.error());
    auto metaText = textOf(**bin, root + "Bin/Meta.json");
    if (!metaText) return engine::fail(metaText.error());
    auto meta = ReadBookMeta(*metaText);
    if (!meta) return engine::fail(meta.error());
    content->SetMeta(std::move(*meta));
    auto baseText = textOf(**bin, root + "Bin/Base.json");
    if (!baseText) return engine::fail(baseText.error());
    auto base = ReadBookBase(*baseText);
    if (!base) return engine::fail(base.error());
    content->Base = *base;
    if (auto gridText = textOf(**bin, root + "Bin/AssetsByChapters.json"))
        if (auto grid = ReadAssetGrid(*gridText)) content->Grid = *grid;
    if (auto sharedText = textOf(**bin, root + "Bin/SharedStrings/" + languageName + ".json"))
        if (auto shared = ReadBookStrings(*sharedText)) content->SharedStrings = *shared;

    // Unlike the other bundles, this name has no version folder in front. A mood whose clip is
    // absent gets no entry, so GetMusicClip throws for it.
    if (auto resources = openBundle(folder, bookId, lower + "_baseresources_v" + version)) {
        for (const char* mood : {"adventure", "romantic", "drama", "battle", "fear"})
            if (auto clip = LoadBundleClip(resources->get(), mood)) content->Music[mood] = clip;
    }

    // Each entry point stands for one chapter: four of them require the bundles of chapters 1 to
    // 4.
    const int chapters = static_cast<int>(content->GetMeta().ChaptersEntryPoints.size());
    for (int n = 1; n <= chapters; ++n) {
        const std::string chapterRoot = root + "Chapter" + std::to_string(n) + "/";
        auto bundle = openBundle(
            folder, bookId, "v" + version + "/" + lower + "_chapter" + std::to_string(n) + "_v" + version);
        if (!bundle) return engine::fail(bundle.error());
        auto flowText = textOf(**bundle, chapterRoot + "Flow.json");
        if (!flowText) return engine::fail(flowText.error());
        auto flow = ReadChapterFlow(*flowText);
        if (!flow) return engine::fail(flow.error());
        content->ChapterFlows.push_back(*flow);
        AJLocalizInJSONFile strings;
        if (auto stringsText = textOf(**bundle, chapterRoot + "Strings/" + languageName + ".json"))
            if (auto read = ReadBookStrings(*stringsText)) strings = *read;
        // Added even when empty, to keep this list in step with ChapterFlows; otherwise later
        // chapters would get their neighbour's strings.
        content->ChapterStrings.push_back(strings);
        // Clips still lacking are sought in each chapter's bundle in turn, so the earliest chapter
        // that has one supplies it, and locations sharing a clip load it once.
        for (const auto& location : content->GetMeta().Locations)
            if (!location.SoundIdleName.empty() && !content->Ambience.count(location.SoundIdleName))
                if (auto clip = LoadBundleClip(bundle->get(), location.SoundIdleName))
                    content->Ambience[location.SoundIdleName] = clip;
        // Keyed by the number from 1, as GetChapterPicture looks it up, and kept open for those
        // later reads.
        content->ChapterBundles[n] = *bundle;
    }
    return content;
}
