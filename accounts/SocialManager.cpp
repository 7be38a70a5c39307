/*
 * Shortens display names by characters, downloads a record's picture, and keeps one manager
 * component alive across scene loads. A download runs as a routine on that manager, so
 * DownloadPhoto depends on Instance, which awake sets and the destructor clears. Init reads the
 * player id from the server manager before logging in there.
 */
#include "accounts/SocialManager.h"

#include "accounts/ImageDownloader.h"
#include "accounts/PictureDownload.h"
#include "accounts/ServerManager.h"
#include "engine/base/TextUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace Quillon::Server {

SocialManager* SocialManager::Instance = nullptr;

namespace {

// The first `count` characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count, size_t& total) {
    size_t pos = 0, cut = std::string::npos;
    total = 0;
    char32_t cp;
    while (pos < text.size()) {
        // The cut is noted only when a further character may follow, while the loop runs on so
        // that `total` covers the whole text. A failed decode ends the count early.
        if (total == count) cut = pos;
        if (!engine::text::nextCodePoint(text, pos, cp)) break;
        ++total;
    }
    return cut == std::string::npos ? text : text.substr(0, cut);
}

} // namespace

std::string SocialData::Name() const {
    std::string name = FirstName + " " + LastName;
    if (FirstName.empty() && LastName.empty()) name = NickName;
    size_t length = 0;
    const std::string head = FirstCharacters(name, 17, length);
    // A name of 20 characters stays whole; one of 21 becomes 17 plus three dots, again 20.
    return length > 20 ? head + "..." : name;
}

void SocialData::DownloadPhoto(std::function<void()> handler) {
    SocialManager* host = SocialManager::Instance;
    engine::HttpClient* http = ImageDownloader::http;
    if (!host || !http || Photo.empty()) {
        if (handler) handler();
        return;
    }
    // The shared pointer keeps the record alive until the download's callback has run.
    std::shared_ptr<SocialData> self = shared_from_this();
    host->startRoutine(DownloadPicture(*http, Photo, [self, handler](std::shared_ptr<engine::Texture> picture) {
        // A failed download leaves an earlier picture in place.
        if (picture) self->PhotoImg = std::move(picture);
        if (handler) handler();
    }));
}

SocialManager::~SocialManager() {
    if (Instance == this) Instance = nullptr;
}

void SocialManager::awake() {
    // A second manager destroys its own object, and its destructor leaves Instance alone because
    // it points to the first.
    if (Instance && Instance != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
    object().setKeepAcrossLoads(true);
}

void SocialManager::Init() {
    ServerManager* server = ServerManager::Instance;
    if (!server) return;
    UserId = server->GetUserID();
    server->Login();
}

void SocialManager::OnGameVisibility(bool shown) {
    engine().time().setTimeScale(shown ? 1.0 : 0.0);
}

} // namespace Quillon::Server
