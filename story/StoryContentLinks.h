#pragma once
// What the catalogue, the bundle loader and the content access reach outside themselves:
// the HTTP client (polled by the app once a frame), the backend's base address, the
// packaged data folder, build switches and a few game hooks. The game's wiring fills it once
// at start; tests fill it with their own values. Empty hooks take the defaults named.
#include "engine/content/Bundle.h"
#include "foundation/SaveSystemLinks.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
}

// How far the cloud load of the save has come, as the chapter chain waits for it.
struct CloudLoadProgress {
    CloudLoadStatus loadingStatus = CloudLoadStatus::none;
    int64_t timeStartLoading = 0;  // game-clock Unix second at which the cloud load began
    int64_t currentUnixSecond = 0; // the game clock now
};

struct StoryContentLinks {
    engine::HttpClient* http = nullptr;
    std::string backendBaseUrl;             // ends with "/"
    std::filesystem::path packagedDataPath; // the app's packaged copies of bundles

    bool BuildForTesters = false; // catalogue bin versions always; every path probed
    bool LocalCatalogue = false;  // the catalogue comes from the packaged text "test_stories"
    std::function<std::string()> localCatalogueText;
    std::function<bool()> debugState; // the developer debug state: the debug catalogue

    // Default: the localisation's current language tag ("en", "ru", ...).
    std::function<std::string()> currentLanguageTag;
    // Default: the localisation's current language name ("English", "Deutsch", ...).
    std::function<std::string()> currentLanguageName;
    // Default: the save system's shelf "Recent" of unfinished recent books.
    std::function<std::vector<std::string>()> recentBookIds;
    // The game loading screen's progress; nothing when empty.
    std::function<void(float)> setGameLoadingProgress;
    // None when the game clock, game controller or cloud-save component is missing.
    std::function<std::optional<CloudLoadProgress>()> cloudLoad;
    // Default: the save record's VIP state.
    std::function<bool()> vipState;
    // The one book id whose reading screen counts as standardized whatever its meta says.
    std::string standardizedBookId;

    engine::BundleLimits bundleLimits;
    std::size_t maxBundleDownloadBytes = 128u << 20;
    std::size_t maxCatalogueBytes = 16u << 20;

    std::string CurrentLanguageTag() const;
    std::string CurrentLanguageName() const;
    std::vector<std::string> RecentBookIds() const;
    bool VipState() const;

    template <class V> void hooks(V& v) const {
        v("http", "story", http);
        v("debugState", "story", debugState);
        v("setGameLoadingProgress", "story", setGameLoadingProgress);
        v("cloudLoad", "accounts", cloudLoad);
    }

    static StoryContentLinks& Current();
};
