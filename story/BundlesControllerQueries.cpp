// The content questions of BundlesController about the open book and chapter.
#include "story/BundlesController.h"

#include "engine/base/Log.h"
#include "foundation/SaveLoadSystem.h"
#include "story/BookFiles.h"
#include "story/ScriptText.h"
#include "story/StoryContentLinks.h"

#include <algorithm>
#include <climits>

namespace {

// Counts the characters of UTF-8 text by skipping continuation bytes, whose top two bits are 10.
// The Cyrillic "Да" takes four bytes and counts as 2.
size_t codePoints(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(),
                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool lists(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// The index is zero-based, unlike a chapterN: 0 is the first entry point. An index outside the
// list throws.
std::string BundlesController::GetChapterEntryPoint(int chapterIndex) const {
    if (chapterIndex < 0 || size_t(chapterIndex) >= Meta.ChaptersEntryPoints.size())
        throw BookContentError("book " + CurrentBookUID + " has no entry point for chapter index " +
                               std::to_string(chapterIndex));
    return Meta.ChaptersEntryPoints[chapterIndex];
}

std::string BundlesController::GetIntroLocation() {
    // The default is written into Meta itself, because GetIntroLocationAID takes the location from
    // there. This is why the method is not const, and later readers of Meta see 16 as well.
    if (Meta.IntroLocation <= 0) Meta.IntroLocation = 16;
    const std::string aid = GetIntroLocationAID(Meta).value_or("");
    engine::log::info("GetIntroLocation " + aid);
    return aid;
}

// The pointer leads into Meta.Characters, so it must not be kept past the next load that replaces
// Meta. When nothing matches it is null, which the name getters below turn into BookContentError.
const AJMetaCharacterData* BundlesController::GetCHMetaDataByAID(std::string_view aid) const {
    for (const auto& character : Meta.Characters)
        if (character.AID == aid) return &character;
    return nullptr;
}

std::string BundlesController::GetChAtlasNameByAID(std::string_view aid) const {
    const auto* character = GetCHMetaDataByAID(aid);
    if (!character) throw BookContentError("character with aid " + std::string(aid) + " not found in meta ");
    // This is the base name within the atlas, not the AtlasFileName by which
    // GetAllSpritesFromChAtlas loads.
    return character->BaseNameInAtlas;
}

std::string BundlesController::GetChNameByAID(const std::string& aid) const {
    const auto* character = GetCHMetaDataByAID(aid);
    if (!character) throw BookContentError("character with aid " + aid + " not found in meta ");
    return character->DisplayName;
}

const AJMetaLocationData* BundlesController::GetLocationMetaDataByID(int id) const {
    for (const auto& location : Meta.Locations)
        if (location.ID == id) return &location;
    return nullptr;
}

const AJMetaLocationData* BundlesController::GetLocationMetaDataByAID(const std::string& aid) const {
    for (const auto& location : Meta.Locations)
        if (location.AID == aid) return &location;
    return nullptr;
}

int BundlesController::GetChapterNByAssetAID(const std::string& aid) const {
    const auto& chapters = AssetsByChapterGrid.Chapters;
    for (size_t i = 0; i < chapters.size(); ++i)
        if (lists(chapters[i].CharactersIDs, aid) || lists(chapters[i].LocationsIDs, aid)) return int(i) + 1;
    return -1;
}

// Chapter n sits at index n - 1. With three bundles loaded, 3 gives index 2, while 0, 4 and the -1
// of a failed chapter search all go to the error path. The returned reference points into
// AllChaptersBundles, which LoadChapter clears, so it should not be held across a load.
const BundlePtr& BundlesController::GetAssetBundleByChapterN(int chapterN) {
    if (chapterN >= 1 && size_t(chapterN) <= AllChaptersBundles.size())
        return AllChaptersBundles[chapterN - 1];
    const std::string message =
        "no bundle of chapter " + std::to_string(chapterN) + " of book " + CurrentBookUID;
    // The solver is told before the throw, since the exception ends the current reading.
    if (bookLoadSolver)
        bookLoadSolver->Activate(CurrentBookUID,
                                 LoadBookException{CurrentBookUID, chapterN, "",
                                                   LoadBookExceptionTypeE::NoChapterInABundles, message});
    engine::log::error(message);
    throw BookContentError(message);
}

SpritePtr BundlesController::GetLocationImage(const std::string& locationAid) {
    const auto* location = GetLocationMetaDataByAID(locationAid);
    const int chapter = GetChapterNByAssetAID(locationAid);
    if (!location || chapter == -1) return nullptr;
    // An unknown or unlisted location gives null above, but a listed one whose chapter bundle is
    // not loaded throws here. In that case PrevLocationImage keeps its earlier value.
    PrevLocationImage = LoadBundleSprite(GetAssetBundleByChapterN(chapter).get(), location->SpriteName);
    return PrevLocationImage;
}

engine::AudioClipPtr BundlesController::GetLocationIdle(const std::string& locationAid) {
    const auto* location = GetLocationMetaDataByAID(locationAid);
    if (!location) return nullptr;
    int chapter = INT_MAX;
    // Locations may share one ambience, and the clip is taken from the earliest chapter that lists
    // any of them. If the asked location is first listed in chapter 3 and another with the same
    // SoundIdleName in chapter 1, the bundle of chapter 1 is used.
    for (const auto& other : Meta.Locations) {
        if (other.SoundIdleName != location->SoundIdleName) continue;
        const int n = GetChapterNByAssetAID(other.AID);
        if (n != -1) chapter = std::min(chapter, n);
    }
    // No bundle has the number -1, so a sound whose locations are in no chapter ends in
    // BookContentError, where GetLocationImage would return null.
    if (chapter == INT_MAX) chapter = -1;
    PrevLocationIdle = LoadBundleClip(GetAssetBundleByChapterN(chapter).get(), location->SoundIdleName);
    return PrevLocationIdle;
}

engine::AudioClipPtr BundlesController::GetMusicClip(const std::string& lowerKindName) const {
    auto it = BookMusic.find(lowerKindName);
    // The lookup is exact, so the caller passes the kind in lower case, as readBookFiles stored
    // it. Before a book is read the map is empty and any kind throws.
    if (it == BookMusic.end()) throw BookContentError("no music kind " + lowerKindName);
    return it->second;
}

bool BundlesController::IsCharacterSpriteExist(const std::string& spriteName) const {
    return CurrentChapterCharacters.count(spriteName) > 0;
}

SpritePtr BundlesController::GetCharacterSprite(const std::string& spriteName) const {
    auto it = CurrentChapterCharacters.find(spriteName);
    if (it == CurrentChapterCharacters.end()) throw BookContentError("no character sprite " + spriteName);
    return it->second;
}

std::string BundlesController::IsCharacterClothesExist(const std::string& spriteBase, int clothNumber,
                                                       const std::vector<std::string>& clothesNames) const {
    if (clothNumber < 0 || size_t(clothNumber) >= clothesNames.size())
        throw std::out_of_range("cloth number " + std::to_string(clothNumber) + " outside the clothes names");
    // The name is tried before the number, and the suffix that matched is returned. For base
    // "Anna_", number 1 and names "Red" and "Blue", "Anna_Blue" is looked up first and gives
    // "Blue", then "Anna_1" gives "1".
    if (IsCharacterSpriteExist(spriteBase + clothesNames[clothNumber])) return clothesNames[clothNumber];
    if (IsCharacterSpriteExist(spriteBase + std::to_string(clothNumber))) return std::to_string(clothNumber);
    return "";
}

// An absent key gives nullopt, so it can be told from an empty text; GetChapterStringsValue
// returns an empty string for both.
std::optional<std::string> BundlesController::GetSharedStringsValue(const std::string& key) const {
    const std::string* text = SharedStrings.Find(key);
    if (!text) return std::nullopt;
    return *text;
}

std::string BundlesController::GetChapterStringsValue(const std::string& key) const {
    const std::string* text = CurrentChapterStrings.Find(key);
    return text ? *text : std::string();
}

std::optional<std::map<std::string, std::string>>
BundlesController::GetSharedStringsDataKeyContain(const std::string& word) const {
    std::map<std::string, std::string> found;
    for (const auto& [key, text] : SharedStrings.Data)
        if (key.find(word) != std::string::npos && codePoints(text) > 10) found[key] = text;
    if (found.empty()) return std::nullopt;
    return found;
}

const std::string& BundlesController::GetBookLocalizString(std::string_view key) const {
    if (const std::string* text = CurrentChapterStrings.FindAfter(SharedStrings, key)) return *text;
    return NoBookString();
}

uint64_t BundlesController::BookStringsVersion() const {
    return CurrentChapterStrings.MergedVersion(SharedStrings);
}

std::vector<std::string> BundlesController::GetBookCurrenciesVars() const {
    // The leading :: is needed because the member of the same name hides the free function.
    return ::GetBookCurrenciesVars(Meta);
}

std::string BundlesController::ConvertLowerCurNameToArticyName(const std::string& name) {
    return storytext::ConvertLowerCurNameToArticyName(name);
}

std::optional<std::string> BundlesController::FirstLetterToUpper(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return storytext::FirstLetterToUpper(*text);
}

bool BundlesController::IsUIStandartized() const {
    const auto& fixed = StoryContentLinks::Current().standardizedBookId;
    // The check for an empty id keeps a book without a UniqueID, such as a Meta not yet read, from
    // matching an unset link.
    return Meta.StandartizedUI || (!fixed.empty() && Meta.UniqueID == fixed);
}

std::vector<AJMetaCharacterData> BundlesController::GetPossibleCharactersOfThisChapter(int chapterN) {
    const auto& chapters = AssetsByChapterGrid.Chapters;
    if (chapterN < 1 || chapters.size() < size_t(chapterN)) {
        // The grid of the book being loaded is reset, so its next opening downloads its
        // chapters again.
        if (auto* sls = SLS::Instance()) {
            // The record is a local value, so the cleared one has to be handed back with
            // SetBookData before Save can store the change.
            BookLoadData record = sls->GetBookData(CurrentBookUID);
            record.ClearAssetsGridAndDonloadedChapterInfo();
            sls->SetBookData(CurrentBookUID, record);
            sls->Save();
        }
        startRoutine(ReloadChapterAfterRecover());
        const std::string message = "the asset grid of book " + CurrentBookUID + " has " +
                                    std::to_string(chapters.size()) + " chapters, chapter " +
                                    std::to_string(chapterN) + " is read";
        engine::log::error(message);
        throw BookContentError(message);
    }
    std::vector<AJMetaCharacterData> result;
    // Collects the characters of chapters 1 to chapterN, not of the last one alone, each once and
    // in order of first appearance. If chapter 1 lists a and b and chapter 2 lists b and c, asking
    // for 2 gives a, b, c. An id without meta data is logged and left out.
    for (int c = 0; c < chapterN; ++c) {
        for (const auto& aid : chapters[c].CharactersIDs) {
            const bool known =
                std::any_of(result.begin(), result.end(), [&](const auto& ch) { return ch.AID == aid; });
            if (known) continue;
            if (const auto* character = GetCHMetaDataByAID(aid))
                result.push_back(*character);
            else
                engine::log::error("character with aid " + aid + " not found in meta ");
        }
    }
    return result;
}

int BundlesController::smallestChapterOf(
    const std::function<bool(const AJMetaCharacterData&)>& sameAtlas) const {
    // INT_MAX stands for "nothing found yet", so that std::min works from the first hit; it leaves
    // the method as -1.
    int chapter = INT_MAX;
    for (const auto& character : Meta.Characters) {
        if (!sameAtlas(character)) continue;
        const int n = GetChapterNByAssetAID(character.AID);
        if (n != -1) chapter = std::min(chapter, n);
    }
    return chapter == INT_MAX ? -1 : chapter;
}

void BundlesController::GetAllSpritesFromChAtlas(const AJMetaCharacterData& character) {
    const std::string& atlasFile = character.AtlasFileName;
    if (codePoints(atlasFile) < 3) return;
    // The holder belongs to one book, so sprites of another book are dropped before anything is
    // looked up in it.
    if (spritesHolder.bookID != Meta.UniqueID) spritesHolder = SpritesHolder{Meta.UniqueID, {}};
    // Entries are keyed by single atlas names, so this shortcut works only when AtlasFileName
    // holds one name. A comma-separated list goes on to be loaded, and its known sprites are
    // filtered out below.
    if (spritesHolder.spritesDic.count(atlasFile)) return;

    // Characters with the same AtlasFileName share its sprites, which are read from the earliest
    // chapter listing one of them. If no chapter does, the -1 makes GetAssetBundleByChapterN
    // throw.
    const int chapter =
        smallestChapterOf([&](const AJMetaCharacterData& c) { return c.AtlasFileName == atlasFile; });
    const BundlePtr& bundle = GetAssetBundleByChapterN(chapter);

    std::vector<std::string> atlasNames;
    for (size_t start = 0;;) {
        // For "a,b" the first pass takes "a" and moves start to 2; the second finds no comma,
        // takes "b" and stops. Spaces are not trimmed, and the empty piece after a trailing comma
        // is skipped by the loop below.
        const size_t comma = atlasFile.find(',', start);
        atlasNames.push_back(atlasFile.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    for (const auto& atlasName : atlasNames) {
        if (atlasName.empty()) continue;
        std::vector<SpritePtr> fresh;
        for (auto& sprite : LoadAtlasSprites(bundle.get(), atlasName)) {
            bool cached = false;
            // Sprite names have to be unique across the whole holder, because InitChapterN keys
            // its map by them. The sprite taken first wins, whether it came from another atlas or
            // from this one.
            for (const auto& [name, sprites] : spritesHolder.spritesDic)
                cached = cached || std::any_of(sprites.begin(), sprites.end(),
                                               [&](const SpritePtr& s) { return s->name == sprite->name; });
            cached = cached || std::any_of(fresh.begin(), fresh.end(),
                                           [&](const SpritePtr& s) { return s->name == sprite->name; });
            if (!cached) fresh.push_back(std::move(sprite));
        }
        // An existing entry is not overwritten, and an atlas that brought nothing new gets no
        // entry, so it is loaded again the next time it is asked for.
        if (!spritesHolder.spritesDic.count(atlasName) && !fresh.empty())
            spritesHolder.spritesDic[atlasName] = std::move(fresh);
    }
}
