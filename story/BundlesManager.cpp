/*
 * Finds or loads one bundle for a key and remembers it in the table of open bundles. A request
 * goes through three sources in order: the table, the packaged file when the name is one that is
 * probed, and the server. File and network work runs in routines, so a load ends in a later frame,
 * while a table hit answers inside the call. Both loaders finish in WrapAB, which fills the table
 * before it calls the handler; a key is therefore found there only once its load has ended. Init
 * has to run first, as it sets up the table.
 */
#include "story/BundlesManager.h"

#include "engine/base/Log.h"
#include "engine/core/Pending.h"
#include "engine/net/HttpClient.h"
#include "story/BundleNames.h"
#include "story/BundlesController.h"
#include "story/ServerManager.h"
#include "story/StoryContentLinks.h"

#include <system_error>

namespace {

// A key is "{id}/{name}" or "{id}/v{ver}/{name}"; every segment must be a safe name.
bool isSafeKey(const std::string& key) {
    // Walks the key segment by segment: "b1/v3/bin" tests "b1", then "v3", then "bin". An empty
    // segment, as in "b1//bin" or after a trailing slash, is put to the same name test.
    size_t start = 0;
    while (true) {
        const size_t slash = key.find('/', start);
        // On the last segment `slash` is npos, so the count is a huge number and substr cuts it
        // down to the rest of the key.
        if (!IsSafeContentName(std::string_view(key).substr(start, slash - start))) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Ends a request still in flight when the routine waiting for it is stopped.
struct RequestGuard {
    engine::HttpClient* http;
    engine::HttpClient::RequestId id;
    ~RequestGuard() {
        // Once the reply has arrived the request is no longer pending and nothing is aborted, so
        // the guard only acts when the routine's frame is destroyed in mid-wait.
        if (http && http->isPending(id)) http->abort(id);
    }
};

} // namespace

void BundlesManager::Init(BundlesController* controller, ServerManager* serverManager) {
    BC.reset(controller);
    SM.reset(serverManager);
    AssetBundlesRefs = engine::BundleRegistry();
}

std::filesystem::path BundlesManager::GetStreamAssetsPath(const std::string& key) const {
    return PackagedPathFor(StoryContentLinks::Current().packagedDataPath, key);
}

// The table is asked first, so a bundle that is already open costs no file or network work and
// gets no progress call.
void BundlesManager::GetAssetBundle(const std::string& bookId, const std::string& bundleName,
                                    BundleHandler onBundle, ProgressHandler onProgress,
                                    ErrorHandler onError) {
    std::string key = BundleKeyFor(bookId, bundleName);
    if (auto open = AssetBundlesRefs.get(key)) {
        if (onBundle) onBundle(open);
        return;
    }
    // The packaged path and the server address are both built from this key, so it has to pass
    // before either is made. A refused key reaches `onError` inside this call.
    if (!isSafeKey(key)) {
        engine::log::error("GetAssetBundle refuses the unsafe key " + key);
        if (onError) onError("unsafe bundle name\n" + key);
        return;
    }
    auto path = GetStreamAssetsPath(key);
    const auto& links = StoryContentLinks::Current();
    // Names that are not probed skip the file test and its extra frame. Either of the two flags is
    // enough to pass true as the second argument.
    if (!IsProbedAsPackaged(path.string(), links.LocalCatalogue || links.BuildForTesters)) {
        download(std::move(key), std::move(onBundle), std::move(onProgress), std::move(onError));
        return;
    }
    engine::Ref<BundlesManager> self(this);
    // `path` is copied into the lambda, not moved, because the first argument still refers to it.
    // The lambda is mutable so that the one branch that runs can move the captures on.
    IsFileExistInStreamingAssets(path, [self, key = std::move(key), path, onBundle = std::move(onBundle),
                                        onProgress = std::move(onProgress),
                                        onError = std::move(onError)](bool exists) mutable {
        // The answer comes in a later frame, when the manager may already be gone; the request
        // then ends without a call to either handler.
        if (!self) return;
        if (exists)
            self->openPackaged(std::move(key), std::move(path), std::move(onBundle), std::move(onProgress),
                               std::move(onError));
        else
            self->download(std::move(key), std::move(onBundle), std::move(onProgress), std::move(onError));
    });
}

void BundlesManager::IsFileExistInStreamingAssets(const std::filesystem::path& path,
                                                  std::function<void(bool)> handler) {
    startRoutine([path, handler = std::move(handler)]() -> engine::Routine {
        // Waiting before the test keeps the handler from running inside the caller's own call.
        co_await engine::nextFrame();
        std::error_code error;
        // With the error code overload a failed test gives false instead of throwing, so an
        // unreadable path leads to the download. A directory of that name also counts as absent.
        const bool exists = std::filesystem::is_regular_file(path, error);
        handler(exists);
    });
}

void BundlesManager::openPackaged(std::string key, std::filesystem::path path, BundleHandler onBundle,
                                  ProgressHandler onProgress, ErrorHandler onError) {
    engine::log::info("GetAssetBundle sa " + path.string() + ", exist = True");
    startRoutine(LoadAssetBundleFromStreamAssets(std::move(key), std::move(path), std::move(onBundle),
                                                 std::move(onProgress), std::move(onError)));
}

// The parameters are taken by value because the routine outlives the call that started it;
// references could dangle after the first wait.
engine::Routine BundlesManager::LoadAssetBundleFromStreamAssets(std::string key, std::filesystem::path path,
                                                                BundleHandler onBundle,
                                                                ProgressHandler onProgress,
                                                                ErrorHandler onError) {
    // The file is opened in one step, so 0 and 1 are the only fractions this routine reports
    // itself.
    if (onProgress) onProgress(0.0f);
    co_await engine::nextFrame();
    auto opened = engine::Bundle::openFile(path.string(), StoryContentLinks::Current().bundleLimits);
    if (!opened) {
        engine::log::error("packaged bundle " + path.string() + " cannot be opened: " + opened.error() +
                           "; trying the bundle server");
        // The handlers have not been moved before this point, so the download can take them over
        // whole. The caller sees no error yet, but its progress may start again from a low value
        // after the 0 above.
        download(std::move(key), std::move(onBundle), std::move(onProgress), std::move(onError));
        co_return;
    }
    if (onProgress) onProgress(1.0f);
    WrapAB(key, *opened, onBundle);
}

void BundlesManager::download(std::string key, BundleHandler onBundle, ProgressHandler onProgress,
                              ErrorHandler onError) {
    // The address must be made before the next statement moves `key` away.
    std::string url = BundleUrlFor(ServerManager::GetBundleRootUrl(), key);
    engine::log::info("GetAssetBundle _url " + url);
    startRoutine(LoadAssetBundleFromURLOrCache(std::move(key), std::move(url), std::move(onBundle),
                                               std::move(onProgress), std::move(onError)));
}

// Sends the request, looks for the reply once a frame and opens the bundle from the bytes in
// memory. Each failure goes through `failed` and ends the routine, so a request gets either one
// error or one bundle.
engine::Routine BundlesManager::LoadAssetBundleFromURLOrCache(std::string key, std::string url,
                                                              BundleHandler onBundle,
                                                              ProgressHandler onProgress,
                                                              ErrorHandler onError) {
    const auto& links = StoryContentLinks::Current();
    // `onError` and `url` live in the routine's frame, so the captured references stay valid
    // across the waits.
    auto failed = [&](const std::string& error) {
        engine::log::error(error);
        if (onError) onError(error + "\n" + url);
    };
    if (!links.http) {
        failed("no HTTP client");
        co_return;
    }
    engine::Pending<engine::HttpResponse> reply;
    engine::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = links.maxBundleDownloadBytes;
    // The callback completes its own copy of `reply`, and the loop below sees it through the
    // shared state. The guard takes the id in the same statement, so there is no wait in which the
    // request is unguarded.
    RequestGuard guard{links.http, links.http->send(request, [reply](const engine::HttpResponse& r) mutable {
                           reply.complete(r);
                       })};
    // A reply that is already there on the first test skips the loop, with no extra frame and no
    // partial progress.
    while (!reply.done()) {
        if (onProgress) onProgress(links.http->progress(guard.id));
        co_await engine::nextFrame();
    }
    const engine::HttpResponse& response = reply.value();
    if (!response.ok()) {
        // The client's own error text is preferred; when it is empty the name of the outcome is
        // reported, so the message is not left blank.
        failed(response.error.empty() ? std::string(engine::toString(response.outcome)) : response.error);
        co_return;
    }
    // This marks the end of the transfer, not of the load: opening can still fail after 1 has been
    // reported.
    if (onProgress) onProgress(1.0f);
    auto opened = engine::Bundle::openBytes(response.bytes(), links.bundleLimits);
    if (!opened) {
        failed("downloaded bundle cannot be opened: " + opened.error());
        co_return;
    }
    WrapAB(key, *opened, onBundle);
}

// The bundle is stored before the handler runs, so a handler that asks for the same key again gets
// it from the table. A null bundle is not stored but is still handed on.
void BundlesManager::WrapAB(const std::string& key, const BundlePtr& bundle, const BundleHandler& onBundle) {
    if (bundle) AssetBundlesRefs.put(key, bundle);
    if (onBundle) onBundle(bundle);
}

// With the entry gone, the next GetAssetBundle for its key goes through the whole load again.
void BundlesManager::UnloadAssetBundle(const BundlePtr& bundle) {
    AssetBundlesRefs.release(bundle);
}
