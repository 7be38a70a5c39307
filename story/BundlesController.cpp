/*
 * Brings a book into memory in two stages and keeps its bundles and records in the component's
 * fields. LoadBook has the base bundles fetched, and readBookFiles parses their JSON into the
 * book-wide records. LoadChapter then fetches the chapter bundles, and InitChapterN reads the
 * flow, the strings and the character sprites. The second stage relies on the CurrentBookUID and
 * the asset grid left by the first, so the book has to be loaded before a chapter. Results and
 * read failures are reported through the callbacks.
 */
#include "story/BundlesController.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "foundation/SaveLoadSystem.h"
#include "story/BookFiles.h"
#include "story/BookOffersRecords.h"
#include "story/ServerManager.h"

namespace {

const char* boolText(bool value) {
    return value ? "True" : "False";
}

} // namespace

void BundlesController::awake() {
    // A second component destroys itself and returns before Init, so it does not link the loader
    // and the catalogue component to itself.
    if (instance && instance.get() != this) {
        engine::destroy(*this);
        return;
    }
    instance.reset(this);
    Init();
}

void BundlesController::onDestroy() {
    // A rejected duplicate is destroyed too, and without this check it would clear the reference
    // to the live component.
    if (instance.get() == this) instance.reset();
}

void BundlesController::Init() {
    if (!BM)
        BM.reset(getComponent<BundlesManager>() ? getComponent<BundlesManager>()
                                                : engine().findComponent<BundlesManager>());
    if (!SM)
        SM.reset(getComponent<ServerManager>() ? getComponent<ServerManager>()
                                               : engine().findComponent<ServerManager>());
    if (SM && BM) SM->Init(*BM);
    if (BM) BM->Init(this, SM.get());
}

void BundlesController::LoadBook(const std::string& bookId, bool continueChapter, ResultHandler onResult,
                                 ProgressHandler onProgress, ErrorHandler onError) {
    engine::log::info("LoadBook " + bookId + " " + boolText(continueChapter));
    if (!CurrentBookUID.empty() && CurrentBookUID != bookId) UnloadAllAssetBundles();
    // Set before the loader is asked, because the completion callback builds asset paths and picks
    // the language from it.
    CurrentBookUID = bookId;
    InitLoadWasContinuingChapter = continueChapter;
    if (!BM) {
        if (onError) onError("no bundle loader");
        return;
    }
    // The callback may run after the component is destroyed; the reference then reads as null and
    // the result is dropped.
    engine::Ref<BundlesController> self(this);
    BM->LoadInitBundlesForBook(
        bookId, continueChapter,
        [self, onResult, onError](const std::vector<BundlePtr>& bundles) {
            if (!self || !self->readBookFiles(bundles, onError)) return;
            if (onResult) onResult(true);
        },
        [onProgress](float p) {
            if (onProgress) onProgress(p);
        },
        onError);
}

bool BundlesController::readBookFiles(const std::vector<BundlePtr>& bundles, const ErrorHandler& onError) {
    // The bundles are told apart by position: base resources, bin, offers. A shorter list leaves
    // the remaining pointers null. They are set first because the reads below go through
    // CurrentBinBundle.
    CurrentBRBundle = bundles.size() > 0 ? bundles[0] : nullptr;
    CurrentBinBundle = bundles.size() > 1 ? bundles[1] : nullptr;
    CurrentOfferBundle = bundles.size() > 2 ? bundles[2] : nullptr;
    auto failed = [&](const std::string& what) {
        engine::log::error("book " + CurrentBookUID + ": " + what);
        if (onError) onError(what);
        return false;
    };
    auto text = [&](const std::string& path) { return GetJSONFileString(true, path); };

    auto meta = text("Bin/Meta.json");
    if (!meta) return failed(meta.error());
    auto readMeta = ReadBookMeta(*meta);
    if (!readMeta) return failed("Bin/Meta.json: " + readMeta.error());
    auto base = text("Bin/Base.json");
    if (!base) return failed(base.error());
    auto readBase = ReadBookBase(*base);
    if (!readBase) return failed("Bin/Base.json: " + readBase.error());
    auto grid = text("Bin/AssetsByChapters.json");
    if (!grid) return failed(grid.error());
    auto readGrid = ReadAssetGrid(*grid);
    if (!readGrid) return failed("Bin/AssetsByChapters.json: " + readGrid.error());
    const std::string stringsPath = "Bin/SharedStrings/" + bookLanguage() + ".json";
    auto strings = text(stringsPath);
    if (!strings) return failed(strings.error());
    auto readStrings = ReadBookStrings(*strings);
    if (!readStrings) return failed(stringsPath + ": " + readStrings.error());

    // The records are replaced only after all four files have parsed, so a failed read leaves the
    // previous set whole instead of mixing two loads.
    Meta = std::move(*readMeta);
    BaseJSONFile = std::move(*readBase);
    AssetsByChapterGrid = std::move(*readGrid);
    SharedStrings = std::move(*readStrings);

    BookMusic.clear();
    // The words serve both as clip names in the base-resources bundle and as the keys GetMusicClip
    // looks up, so a new kind has to be added here.
    for (const char* kind : {"adventure", "romantic", "drama", "battle", "fear"})
        BookMusic[kind] = LoadBundleClip(CurrentBRBundle.get(), kind);

    if (CurrentOfferBundle) {
        // The offers of a book are read but no feature acts on them.
        BOffersBookData offers;
        // Offers are optional: a missing text is passed over and a malformed one is only logged,
        // so neither fails the book.
        if (auto offersText = LoadBundleText(CurrentOfferBundle.get(), "offers_data")) {
            if (auto read = engine::json::read(*offersText, offers); !read)
                engine::log::error("offers_data: " + read.error());
        }
    }
    return true;
}

void BundlesController::LoadChapter(int chapterN, bool continueChapter, ResultHandler onResult,
                                    ProgressHandler onProgress, ErrorHandler onError) {
    AllChaptersBundles.clear();
    engine::Ref<BundlesController> self(this);
    auto loadChapters = [self, chapterN, continueChapter, onResult, onProgress, onError] {
        if (!self || !self->BM) return;
        self->BM->LoadChapterBundles(
            self->CurrentBookUID, chapterN, continueChapter,
            [self, chapterN, onResult, onError](const std::vector<BundlePtr>& bundles) {
                if (!self) return;
                self->AllChaptersBundles = bundles;
                // Chapters come in order from 1, so the last bundle is the one being read.
                // GetJSONFileString(false, ...) takes its files from it, which is why it is set
                // before InitChapterN.
                self->CurrentChapterBundle = bundles.empty() ? nullptr : bundles.back();
                if (!self->InitChapterN(chapterN, onError)) return;
                if (onResult) onResult(true);
            },
            [onProgress](float p) {
                if (onProgress) onProgress(p);
            },
            onError);
    };
    // A book opened to continue a chapter has to be loaded again when a chapter is started without
    // continuing. That LoadBook call sets InitLoadWasContinuingChapter to false, so the next
    // LoadChapter goes straight to the chapters. Its progress is swallowed, and the caller sees
    // only that of the chapter bundles.
    if (!continueChapter && InitLoadWasContinuingChapter) {
        engine::log::info("При входе в книгу было продолжение главы, поэтому надо обновить bin-бандл");
        LoadBook(
            CurrentBookUID, false, [loadChapters](bool) { loadChapters(); }, [](float) {}, onError);
        return;
    }
    loadChapters();
}

bool BundlesController::InitChapterN(int chapterN, const ErrorHandler& onError) {
    const std::string folder = "Chapter" + std::to_string(chapterN) + "/";
    auto failed = [&](const std::string& what) {
        engine::log::error("book " + CurrentBookUID + ": " + what);
        if (onError) onError(what);
        return false;
    };
    auto flow = GetJSONFileString(false, folder + "Flow.json");
    if (!flow) return failed(flow.error());
    auto readFlow = ReadChapterFlow(*flow);
    if (!readFlow) return failed(folder + "Flow.json: " + readFlow.error());
    const std::string stringsPath = folder + "Strings/" + bookLanguage() + ".json";
    auto strings = GetJSONFileString(false, stringsPath);
    if (!strings) return failed(strings.error());
    auto readStrings = ReadBookStrings(*strings);
    if (!readStrings) return failed(stringsPath + ": " + readStrings.error());
    // Both files are parsed before either is stored. A failure in the character step below still
    // leaves these two in place, with CurrentChapterCharacters empty.
    CurrentChapterFlow = std::move(*readFlow);
    CurrentChapterStrings = std::move(*readStrings);

    CurrentChapterCharacters.clear();
    // A book whose content lacks the chapter reports it as the load's error.
    try {
        const auto characters = GetPossibleCharactersOfThisChapter(chapterN);
        engine::log::info("_meta_chs.Count " + std::to_string(characters.size()));
        for (const auto& character : characters)
            GetAllSpritesFromChAtlas(character);
    } catch (const BookContentError& e) {
        return failed(e.what());
    }
    // The holder keeps its atlases from chapter to chapter of a book, so this map covers the
    // sprites taken so far. GetAllSpritesFromChAtlas keeps sprite names unique, so no entry
    // replaces another.
    for (const auto& [atlas, sprites] : spritesHolder.spritesDic)
        for (const auto& sprite : sprites)
            CurrentChapterCharacters[sprite->name] = sprite;
    return true;
}

void BundlesController::UnloadAllAssetBundles() {
    if (!BM) return;
    BM->UnloadAssetBundle(CurrentBinBundle);
    BM->UnloadAssetBundle(CurrentBRBundle);
    for (const auto& bundle : AllChaptersBundles)
        BM->UnloadAssetBundle(bundle);
}

engine::Routine BundlesController::ReloadChapterAfterRecover() {
    co_await engine::nextFrame();
}

std::string BundlesController::bookLanguage() const {
    return ServerManager::GetAvailableLanguageForThisBook(CurrentBookUID);
}

engine::Result<std::string> BundlesController::GetJSONFileString(bool fromBin,
                                                                 const std::string& relativePath) const {
    const auto& bundle = fromBin ? CurrentBinBundle : CurrentChapterBundle;
    // The book id keeps its case here, unlike in bundle names: "Bin/Meta.json" of book "Abc"
    // becomes "Assets/Bundles/Abc/Bin/Meta.json".
    return LoadBundleText(bundle.get(), "Assets/Bundles/" + CurrentBookUID + "/" + relativePath);
}
