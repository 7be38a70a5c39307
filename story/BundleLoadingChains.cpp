// The fixed loading chains of BundlesManager: each bundle is opened from the previous one's
// completion, so a bundle found open is handed on inside the previous step.
#include "story/BundlesManager.h"

#include "engine/base/Log.h"
#include "engine/json/Json.h"
#include "foundation/SaveLoadSystem.h"
#include "story/BundleNames.h"
#include "story/BundlesController.h"
#include "story/ServerManager.h"
#include "story/StoryContentLinks.h"

#include <algorithm>

namespace {

// Gives a record by value, so edits are lost unless storeBookRecord follows. Without a save system
// the book counts as new.
BookLoadData takeBookRecord(const std::string& bookId) {
    if (auto* sls = SLS::Instance()) return sls->GetBookData(bookId);
    return BookLoadData(bookId);
}

void storeBookRecord(const std::string& bookId, const BookLoadData& record) {
    if (auto* sls = SLS::Instance()) sls->SetBookData(bookId, record);
}

// Callers pass a chapter number for chapter bundles and -1 for the other types.
std::string name(const std::string& bookId, BundleTypeE type, int number, const std::string& version) {
    return ServerManager::GetRelevantBundleName(bookId, type, number, version);
}

// Reports an unknown book through onError itself, so on false the caller just returns.
bool requireAvailable(const std::string& bookId, const BundlesManager::ErrorHandler& onError) {
    if (ServerManager::GetAvailableBookInfo(bookId)) return true;
    engine::log::error("book \"" + bookId + "\" is not in the catalogue");
    if (onError) onError("book \"" + bookId + "\" is not in the catalogue");
    return false;
}

} // namespace

// Opens base resources, then the bin, then offers when the catalogue names a version for them.
// onResult gets the bundles in that order, two or three of them.
void BundlesManager::LoadInitBundlesForBook(const std::string& bookId, bool continueChapter,
                                            BundlesHandler onResult, ProgressHandler onProgress,
                                            ErrorHandler onError) {
    if (!requireAvailable(bookId, onError)) return;
    const AvailableBookInfo& book = *ServerManager::GetAvailableBookInfo(bookId);
    // The versions are copied out because the handlers run after this function may have returned,
    // when the catalogue reference could be stale.
    const std::string catalogueBin = book.Versions().BinVersion;
    const std::optional<std::string> offersVersion = book.Versions().OffersVersion;
    const bool hasOffers = offersVersion && !offersVersion->empty();
    // With offers, progress runs 0 to 0.70 for base resources, to 0.85 for the bin and to 1 for
    // offers. Without them the base takes 0 to 0.85 and the bin the rest.
    const float offersShare = hasOffers ? 0.15f : 0.0f;
    auto bundles = std::make_shared<std::vector<BundlePtr>>();
    engine::Ref<BundlesManager> self(this);

    // Makes the bin's completion handler for one version, so the version written to the record is
    // the one that was requested.
    auto onBin = [=, this](const std::string& binVersion) {
        return [=, this](const BundlePtr& bin) {
            // The record is read again here and not carried over from the previous step, so
            // changes saved while the bin was loading are kept.
            BookLoadData record = takeBookRecord(bookId);
            if (record.isBookWasDownloaded()) {
                record.UpdateBinVersion(binVersion);
            } else {
                record.InitFirstDownload(binVersion);
                storeBookRecord(bookId, record);
            }
            bundles->push_back(bin);
            // Saved before the offers are requested, so the bin version stays recorded even if the
            // offers fail.
            storeBookRecord(bookId, record);
            if (!hasOffers) {
                if (onResult) onResult(*bundles);
                return;
            }
            GetAssetBundle(
                bookId, name(bookId, BundleTypeE::Offers, -1, *offersVersion),
                [=](const BundlePtr& offers) {
                    bundles->push_back(offers);
                    if (onResult) onResult(*bundles);
                },
                [=](float p) {
                    if (onProgress) onProgress(offersShare * p + 0.85f);
                },
                onError);
        };
    };

    GetAssetBundle(
        bookId, name(bookId, BundleTypeE::BaseResources, -1, ""),
        [=, this](const BundlePtr& baseResources) {
            if (!self) return;
            bundles->push_back(baseResources);
            const BookLoadData record = takeBookRecord(bookId);
            std::string binVersion = catalogueBin;
            // A reader going on with a chapter stays on the bin it was started with: saved 3 and
            // catalogue 5 open 3 when continuing and 5 otherwise. The testers' build overrides
            // this with the catalogue's.
            if (record.isBookWasDownloaded() && continueChapter) binVersion = record.BinVersion;
            if (StoryContentLinks::Current().BuildForTesters) binVersion = catalogueBin;
            GetAssetBundle(
                bookId, name(bookId, BundleTypeE::Bin, -1, binVersion), onBin(binVersion),
                [=](float p) {
                    if (onProgress) onProgress(0.15f * p + (0.85f - offersShare));
                },
                onError);
        },
        [=](float p) {
            if (onProgress) onProgress((0.85f - offersShare) * p);
        },
        onError);
}

// What the steps of one chapter load share. The callbacks hold it by shared_ptr, so it lives until
// the last of them is gone, and its record collects version changes between saves.
struct BundlesManager::ChapterChain {
    std::string bookId;
    int chapterN = 0;
    bool continueChapter = false;
    BundlesHandler onResult;
    ProgressHandler onProgress;
    ErrorHandler onError;
    BookLoadData record;
    std::vector<BundlePtr> bundles;
};

void BundlesManager::LoadChapterBundles(const std::string& bookId, int chapterN, bool continueChapter,
                                        BundlesHandler onResult, ProgressHandler onProgress,
                                        ErrorHandler onError) {
    if (!requireAvailable(bookId, onError)) return;
    // The chain counts up from 1 and stops when it equals chapterN, so a smaller number would
    // never be reached.
    if (chapterN < 1) {
        if (onError) onError("no chapter to load for book \"" + bookId + "\"");
        return;
    }
    auto chain = std::make_shared<ChapterChain>();
    chain->bookId = bookId;
    chain->chapterN = chapterN;
    chain->continueChapter = continueChapter;
    chain->onResult = std::move(onResult);
    chain->onProgress = std::move(onProgress);
    chain->onError = std::move(onError);
    chain->record = takeBookRecord(bookId);
    loadChapter(chain, 1);
}

// One step: picks the version of chapter c, opens its bundle and calls itself for c + 1 from the
// completion. Bundles are therefore appended in chapter order, and a failure at any chapter ends
// the chain without onResult.
void BundlesManager::loadChapter(std::shared_ptr<ChapterChain> chain, int c) {
    const int n = chain->chapterN;
    BookLoadData& record = chain->record;
    const bool hasVersion = record.DownloadedChaptersVersion.count(c) > 0;
    std::string version = record.GetChapterVersion(c);
    engine::log::info("_loadChapterBundlesChain _cur_chapter_n = " + std::to_string(c) +
                      ", _last_chapter = " + std::to_string(n));
    engine::log::info("сохранённая версия = " + version);

    // Looked up again at each step, since the catalogue may have changed while the previous bundle
    // was loading.
    const AvailableBookInfo* book = ServerManager::GetAvailableBookInfo(chain->bookId);
    if (!book) {
        if (chain->onError) chain->onError("book \"" + chain->bookId + "\" is not in the catalogue");
        return;
    }
    const std::string catalogueBin = book->Versions().BinVersion;
    const AJGridAssetJSON newGrid = BC ? BC->AssetsByChapterGrid : AJGridAssetJSON{};
    // A record without a grid takes the current one first, because the comparison and the log
    // below need AssetsGridV2 to be there.
    if (record.IsAssetsGridV2Set())
        record.CheckAssetsGridV2Size(newGrid);
    else
        record.SetAssetsGridV2(newGrid);

    if (StoryContentLinks::Current().BuildForTesters) version = catalogueBin;

    // Chapters count from 1 and the grid from 0, so chapter 3 reads Chapters[2]. A chapter beyond
    // the grid gets a default entry.
    const AJGridAssetChapterJSON newEntry =
        c >= 1 && size_t(c) <= newGrid.Chapters.size() ? newGrid.Chapters[c - 1] : AJGridAssetChapterJSON{};
    bool needsUpdate = false;
    // Saved versions are left alone when the reader continues and chapter n already has one.
    // Otherwise an outdated version is reconsidered: the last chapter takes the catalogue's, an
    // earlier one only if its grid entry changed. With n = 3, saved 5 and catalogue 7, chapter 3
    // opens 7 and chapter 1 stays at 5 while its entry is the same.
    if (!chain->continueChapter || record.DownloadedChaptersVersion.count(n) == 0) {
        if (version != catalogueBin) {
            engine::log::info("сохранённая версия нерелевантна");
            if (c == n) {
                version = catalogueBin;
            } else {
                engine::log::info("некрайняя глава, поэтому сравниваем");
                engine::log::info("текущая сетка ассетов " + engine::json::write(*record.AssetsGridV2));
                engine::log::info("новая сетка ассетов " + engine::json::write(newGrid));
                if (record.IsChapterGridsEqual(c, newEntry)) {
                    engine::log::info("сетка ассетов совпдает, поэтому берём сохранённую верисю");
                } else {
                    engine::log::info("сетка ассетов не совпадает, поэтому берём релевантную");
                    needsUpdate = true;
                    version = catalogueBin;
                }
            }
        }
    }

    engine::Ref<BundlesManager> self(this);
    GetAssetBundle(
        chain->bookId, name(chain->bookId, BundleTypeE::Chapter, c, version),
        [=, this](const BundlePtr& bundle) {
            if (!self) return;
            chain->bundles.push_back(bundle);
            // Each chapter owns an equal share: with n = 4, chapter 2 at p = 0.5 reports 0.125 +
            // 0.25 = 0.375, and 0.5 once opened.
            if (chain->onProgress) chain->onProgress(float(c) / float(n));
            // A first version is only set in the chain's record here; it reaches the save with the
            // next store, at the latest after the last chapter.
            if (!hasVersion) chain->record.SetChapterVersion(c, version);
            if (c == n) {
                storeBookRecord(chain->bookId, chain->record);
                // The record is stored before the wait, so the save does not depend on how the
                // cloud load ends.
                startRoutine(WaitFinishedLoadingFromCloud([chain] {
                    if (chain->onResult) chain->onResult(chain->bundles);
                }));
                return;
            }
            if (needsUpdate) {
                // The version and the grid entry change together, as the next comparison relies on
                // the entry describing the saved version. Storing at once keeps the change if a
                // later chapter fails.
                chain->record.UpdateChapterVersionWithGrid(c, version, newEntry);
                storeBookRecord(chain->bookId, chain->record);
            }
            loadChapter(chain, c + 1);
        },
        [chain, c, n](float p) {
            if (chain->onProgress) chain->onProgress(p / float(n) + float(c - 1) / float(n));
        },
        chain->onError);
}

// Polls once a frame, then runs the handler whatever ended the wait: no cloud hook, no progress, a
// status other than none, or time running out. With a start at second 100 it still waits at 114
// and goes on at 115.
engine::Routine BundlesManager::WaitFinishedLoadingFromCloud(std::function<void()> then) {
    const auto& links = StoryContentLinks::Current();
    while (links.cloudLoad) {
        const auto progress = links.cloudLoad();
        if (!progress || progress->loadingStatus != CloudLoadStatus::none ||
            progress->currentUnixSecond - progress->timeStartLoading > 14)
            break;
        co_await engine::nextFrame();
    }
    then();
}

// books keeps its length throughout, so an index stays valid; kept gathers the books whose bundle
// opened, in list order.
struct BundlesManager::PreviewChain {
    std::vector<AvailableBookInfo> books;
    std::vector<AvailableBookInfo> kept;
    BooksHandler onResult;
};

void BundlesManager::LoadAllPreviewBundles(const std::vector<AvailableBookInfo>& books, BooksHandler onResult) {
    auto chain = std::make_shared<PreviewChain>(PreviewChain{books, {}, std::move(onResult)});
    // loadPreview reads books[index] unchecked, so an empty list has to be answered here. No
    // onLoadBookPreview event is sent for it.
    if (chain->books.empty()) {
        if (chain->onResult) chain->onResult(std::move(chain->kept));
        return;
    }
    loadPreview(chain, 0);
}

void BundlesManager::loadPreview(std::shared_ptr<PreviewChain> chain, size_t index) {
    const std::string bookId = chain->books[index].UID;
    engine::Ref<BundlesManager> self(this);
    // Loaded or failed, the chain goes on with the next book.
    auto next = [=, this] {
        const int count = int(chain->books.size());
        const bool last = index + 1 == chain->books.size();
        if (last) {
            if (chain->onResult) chain->onResult(std::move(chain->kept));
        } else {
            loadPreview(chain, index + 1);
        }
        // The number stops at count - 1: three books give 1, 2, 2. It is sent after the chain has
        // moved on, so when bundles are found open the later books' events come first, and
        // onResult comes before the last book's event.
        onLoadBookPreview.invoke(count, last ? int(index) : int(index) + 1);
    };
    GetAssetBundle(
        bookId, BundleNameFor(bookId, BundleTypeE::Preview, -1, "", chain->books[index].Versions()),
        [=](const BundlePtr& bundle) {
            if (!self) return;
            AvailableBookInfo& book = chain->books[index];
            book.PreviewInfo.PreviewBundle = bundle;
            // Called for its side effect: the cover is cached in the book before the book moves to
            // kept.
            book.PreviewInfo.GetPreviewCover();
            chain->kept.push_back(std::move(book)); // the chain reads only its id and versions
            next();
        },
        {},
        [=](const std::string& error) {
            if (!self) return;
            std::string reason = error;
            // Line breaks become spaces so that the warning stays on one log line.
            std::replace(reason.begin(), reason.end(), '\n', ' ');
            engine::log::warning("book \"" + bookId + "\" is dropped from the shelves: its preview bundle failed: " +
                                 reason);
            next();
        });
}

// For an unknown book onBundle is not called and no error is reported, so a caller must not wait
// for an answer.
void BundlesManager::GetCoverBundleForBook(const std::string& bookId, BundleHandler onBundle) {
    if (!ServerManager::GetAvailableBookInfo(bookId)) return;
    GetAssetBundle(bookId, name(bookId, BundleTypeE::Preview, -1, ""), std::move(onBundle));
}
