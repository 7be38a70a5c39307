#pragma once
// The bundle loader: opens one content bundle of a book from the table of bundles still
// open, from the app's packaged copy or from the bundle server, and runs the fixed loading
// chains (every preview bundle at start-up; a book's base resources and bin bundle; its
// chapters 1..n) with one progress fraction per chain. Nothing is cached on disk.
//
// Safety: keys are built only from safe ids and versions, address segments are
// percent-encoded, downloads and unpacked sizes are capped, and bundles are read in memory.
// A packaged copy that cannot be opened is not handed on as "no bundle": the download is
// tried next, and its failure is reported.
#include "engine/content/BundleRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "story/AvailableBookInfo.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BundlesController;
class ServerManager;

using BundlePtr = std::shared_ptr<engine::Bundle>;

class BundlesManager : public engine::Component {
  public:
    using BundleHandler = std::function<void(const BundlePtr& bundle)>;
    using BundlesHandler = std::function<void(const std::vector<BundlePtr>& bundles)>;
    using ProgressHandler = std::function<void(float fraction)>;
    using ErrorHandler = std::function<void(const std::string& error)>;
    using BooksHandler = std::function<void(std::vector<AvailableBookInfo> books)>;

    engine::Ref<BundlesController> BC;
    engine::Ref<ServerManager> SM;
    // (book count, books loaded), raised by the preview chain.
    engine::Event<int, int> onLoadBookPreview;

    // Stores both and starts an empty table of open bundles.
    void Init(BundlesController* controller, ServerManager* serverManager);

    // Hands on the open bundle with this key at once, in this call; else opens the packaged
    // copy (only for the probed names) or downloads it. A failed download calls `onError`
    // once with the error text, "\n" and the address, and never `onBundle`.
    void GetAssetBundle(const std::string& bookId, const std::string& bundleName, BundleHandler onBundle,
                        ProgressHandler onProgress = {}, ErrorHandler onError = {});
    // Removes the bundle's entry from the table and releases it.
    void UnloadAssetBundle(const BundlePtr& bundle);
    std::filesystem::path GetStreamAssetsPath(const std::string& key) const;
    // Tests for the packaged copy in a routine; `handler` runs in a later frame.
    void IsFileExistInStreamingAssets(const std::filesystem::path& path, std::function<void(bool)> handler);
    bool IsBundleOpen(const std::string& key) const { return AssetBundlesRefs.isOpen(key); }

    // [base resources, bin] (and offers when the book has an offers version): 0-0.85 for the
    // base resources, 0.85-1 for the bin bundle. Keeps the book's bin version in its save.
    void LoadInitBundlesForBook(const std::string& bookId, bool continueChapter, BundlesHandler onResult,
                                ProgressHandler onProgress, ErrorHandler onError);
    // Chapters 1..n, chapter 1 first; chapter c reports p/n + (c-1)/n. Keeps chapter versions
    // and the asset grid in the book's save and waits for the cloud load before the result.
    void LoadChapterBundles(const std::string& bookId, int chapterN, bool continueChapter,
                            BundlesHandler onResult, ProgressHandler onProgress, ErrorHandler onError);
    // Every book's preview bundle, in list order; the result is the list with its bundles
    // set. A book whose preview fails is left out of the result (its id and the reason are
    // logged) and the chain goes on. An empty list is handed back at once.
    void LoadAllPreviewBundles(const std::vector<AvailableBookInfo>& books, BooksHandler onResult);
    void GetCoverBundleForBook(const std::string& bookId, BundleHandler onBundle);

    // Ends once the cloud load has ended or more than 14 clock seconds after it began.
    engine::Routine WaitFinishedLoadingFromCloud(std::function<void()> then);

  private:
    struct ChapterChain;
    struct PreviewChain;

    void openPackaged(std::string key, std::filesystem::path path, BundleHandler onBundle,
                      ProgressHandler onProgress, ErrorHandler onError);
    void download(std::string key, BundleHandler onBundle, ProgressHandler onProgress, ErrorHandler onError);
    engine::Routine LoadAssetBundleFromStreamAssets(std::string key, std::filesystem::path path,
                                                    BundleHandler onBundle, ProgressHandler onProgress,
                                                    ErrorHandler onError);
    engine::Routine LoadAssetBundleFromURLOrCache(std::string key, std::string url, BundleHandler onBundle,
                                                  ProgressHandler onProgress, ErrorHandler onError);
    void WrapAB(const std::string& key, const BundlePtr& bundle, const BundleHandler& onBundle);
    void loadChapter(std::shared_ptr<ChapterChain> chain, int chapter);
    void loadPreview(std::shared_ptr<PreviewChain> chain, size_t index);

    engine::BundleRegistry AssetBundlesRefs;
};

ENGINE_REGISTER_COMPONENT(BundlesManager, engine::Component, "BundlesManager");
