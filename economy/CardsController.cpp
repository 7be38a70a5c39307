/*
 * Keeps card states in the loaded save and their pictures in a disk cache. RestoreCards brings in
 * older states and paid choices, and LoadCards then walks the states, so a card restored later is
 * not queued in that pass. Missing files go into queue_, PumpDownloads starts them up to the
 * limit, and each DownloadCard writes one PNG and pumps again as it ends. Tiles read the outcome
 * through GetStateCard and LoadTexture. SetStateCard changes the loaded data only; nothing here
 * writes the save out.
 */
#include "economy/CardsController.h"

#include "economy/CollectionCardPage.h"
#include "economy/RewardsLinks.h"
#include "economy/RewardsRandom.h"
#include "engine/net/UrlEncoding.h"
#include "engine/netawait/HttpAwait.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/WaitingPopUpHandler.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

engine::DataFolder Folder() {
    return engine::DataFolder(RewardsLinks::dataFolder);
}

// Six decimals between 0 and 1, such as 0.482913. Added to a download's query, it makes repeated
// requests for one file differ, so a cache keyed by URL rarely answers with an old picture.
std::string RandomStamp() {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(RewardsRandom::Range(0.0f, 1.0f)));
    return text;
}

} // namespace

CardsDataCollection* CardsController::cardsCollection() {
    SaveLoadData* data = SLS::Data();
    return data ? &data->cardsCollection : nullptr;
}

std::string CardsController::cards_url() {
    std::string base = RewardsLinks::backendUrl;
    // One trailing slash is dropped so that a base with or without it gives the same address with
    // a single slash before "cards".
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/cards/";
}

std::string CardsController::cards_preview_url() {
    return cards_url() + "preview/";
}

// A 200-character key passes and one of 201 does not; "a/b" fails on the slash and "a..b" on the
// double dot, though "a.b" is accepted.
bool CardsController::IsSafeKey(const std::string& key) {
    if (key.empty() || key.size() > 200 || key.find("..") != std::string::npos) return false;
    // The unsigned type matters: passing a negative char to isalnum is undefined behaviour.
    for (unsigned char c : key)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

void CardsController::SetStateCard(const std::string& key, bool open) {
    if (CardsDataCollection* cards = cardsCollection()) cards->cardsState[key] = open;
}

bool CardsController::GetStateCard(const std::string& key) {
    CardsDataCollection* cards = cardsCollection();
    if (!cards) return false;
    auto it = cards->cardsState.find(key);
    return it != cards->cardsState.end() && it->second;
}

// Runs in two passes, with the paid choices last, so a card the older states recorded as closed
// still ends up open if its choice was paid. The second pass runs on each call and only sets the
// same cards open again.
void CardsController::RestoreCards() {
    if (engine::StoredSettings* settings = RewardsLinks::settings) {
        const std::string older = settings->getString(PP);
        if (!older.empty()) {
            // With exceptions turned off, text that does not parse yields a discarded value, which
            // is not an object and so reaches the log branch.
            const nlohmann::json states = nlohmann::json::parse(older, nullptr, false);
            if (states.is_object()) {
                for (const auto& [key, open] : states.items())
                    if (open.is_boolean()) SetStateCard(key, open.get<bool>());
            } else {
                OwnDebug::LogError("CardsController: the older card states do not read: " + older);
            }
            // The key goes even when the text did not parse, so the older states are read once and
            // a broken text is not logged on each start.
            settings->deleteKey(PP);
        }
    }
    const SaveLoadData* data = SLS::Data();
    if (!data) return;
    for (const Card_Instruction& row : CardTable())
        for (const SavedPremiumChoiceData& paid : data->PremiumChoicesData)
            if (paid.BookID == row.bookId && paid.RootID == row.instructionId) {
                SetStateCard(row.cardId, true);
                break;
            }
}

// Queues just the files absent from the cache. A key "a" with neither file adds "a.png" and
// "a_preview.png"; with the preview already there, only the first is added.
void CardsController::LoadCards() {
    const engine::DataFolder folder = Folder();
    if (RewardsLinks::dataFolder.empty()) return;
    if (auto made = folder.createDirectories("Cards/Preview"); !made) OwnDebug::LogError(made.error());
    CardsDataCollection* cards = cardsCollection();
    CardsController* controller = Instance();
    if (!cards || !controller) return;
    // Closed cards are walked too, since the state value plays no part in what is fetched.
    for (const auto& [key, open] : cards->cardsState) {
        if (!IsSafeKey(key)) {
            OwnDebug::LogError("CardsController: card key refused: " + key);
            continue;
        }
        if (!folder.exists(PicturePath(key))) controller->queue_.emplace_back(key + ".png", false);
        if (!folder.exists(PreviewPath(key))) controller->queue_.emplace_back(key + "_preview.png", true);
    }
    controller->PumpDownloads();
}

// With 20 files waiting and none running, 8 start and 12 stay queued; after that, each finished
// download makes room for the next, in queue order.
void CardsController::PumpDownloads() {
    while (running_ < MaxParallelDownloads && !queue_.empty()) {
        // The entry is copied out, because a reference to the front would dangle after the erase.
        auto [file, preview] = queue_.front();
        queue_.erase(queue_.begin());
        // Counted before the routine starts, so the decrement at its end always has a matching
        // increment.
        ++running_;
        startRoutine(DownloadCard(file, preview));
    }
}

// The file name is taken by value because the coroutine lives on across the network wait, after
// the caller's variable is gone.
engine::Routine CardsController::DownloadCard(std::string fileName, bool preview) {
    // Gives the slot back on every way out, early returns included. The count drops before the
    // pump; otherwise, with 8 running, the pump would still see a full house and start nothing. A
    // controller about to be destroyed starts no further routines.
    struct Slot {
        CardsController* owner;
        ~Slot() {
            owner->running_ -= 1;
            if (!owner->isPendingDestroy()) owner->PumpDownloads();
        }
    } slot{this};
    if (!RewardsLinks::http) co_return;
    const std::string url = (preview ? cards_preview_url() : cards_url()) + engine::percentEncode(fileName) +
                            "?t=" + RandomStamp();
    engine::HttpRequest request;
    request.url = url;
    engine::HttpCall call(*RewardsLinks::http, std::move(request));
    const engine::HttpResponse& reply = co_await call;
    if (!reply.ok()) {
        OwnDebug::LogError("DownloadCard " + fileName + ": " + reply.error);
        co_return;
    }
    // Decoding first keeps a reply that is not a picture, such as an error page, out of the cache,
    // where LoadCards would take it for a finished download.
    auto image = engine::decodeImage(
        std::span(reinterpret_cast<const uint8_t*>(reply.body.data()), reply.body.size()));
    if (!image) {
        OwnDebug::LogError("DownloadCard " + fileName + ": " + image.error());
        co_return;
    }
    // Encoding again means the file holds PNG data, as its name says, even if the server sent
    // another format.
    auto png = engine::encodePng(*image);
    if (!png) {
        OwnDebug::LogError("DownloadCard " + fileName + ": " + png.error());
        co_return;
    }
    // Must give the same paths as PicturePath and PreviewPath, or LoadCards would fetch the file
    // again each time: "a_preview.png" becomes "Cards/Preview/a_preview.png".
    const std::string path = std::string("Cards/") + (preview ? "Preview/" : "") + fileName;
    if (auto written = Folder().writeBytes(path, *png); !written) OwnDebug::LogError(written.error());
}

void CardsController::UpdateOpenedCardsNumber() {
    engine::Object* button = RewardsLinks::Get(RewardsLinks::cardCollectionButton);
    if (!button) return;
    engine::TextElement* label = button->getComponentInChildren<engine::TextElement>(true);
    if (!label) return;
    CardsDataCollection* cards = cardsCollection();
    // Counts every recorded key, open or closed. At zero the label's parent is hidden and the text
    // is left as it was.
    const size_t n = cards ? cards->cardsState.size() : 0;
    if (engine::Object* holder = label->object().parent()) holder->setActive(n > 0);
    if (n > 0) label->setText(std::to_string(n));
}

void CardsController::ShowCollection() {
    WaitingPopUpHandler* waiting =
        WaitingPopUpHandler::CreateWaitingPopUp(AnimationType::Loader, PrefabFactory::parentPopUp());
    if (waiting) waiting->Show();
    // Held as a Ref because the pop-up may be gone by the time the page has been built. The catch
    // below lets the Hide at the end run even when building the page throws.
    engine::Ref<WaitingPopUpHandler> waitingRef = waiting;
    try {
        if (CollectionCardPage* page = CollectionCardPage::CreateCollectionCardPage(
                RewardsLinks::Get(RewardsLinks::createdPageParent))) {
            page->SetValues(std::any{});
            page->Show();
        }
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
    if (WaitingPopUpHandler* w = waitingRef.get()) w->Hide();
}

engine::Routine CardsController::ShowCollectionCouratine() {
    co_await engine::nextFrame();
    RefreshGroups();
}

// Reads and decodes the file on each call; no texture is kept here for reuse.
std::shared_ptr<engine::Texture> CardsController::LoadTexture(const std::string& relativePath) {
    if (RewardsLinks::dataFolder.empty()) return nullptr;
    auto bytes = Folder().readBytes(relativePath);
    if (!bytes) return nullptr;
    auto pixels = engine::decodeImage(*bytes);
    if (!pixels) return nullptr;
    return std::make_shared<engine::Texture>(std::move(*pixels), relativePath);
}

void CardsController::SaveImageToFile(const std::string& name,
                                      const std::shared_ptr<const engine::Sprite>& picture) {
    if (!picture || !picture->texture || RewardsLinks::dataFolder.empty()) return;
    // The sprite's region of its texture (rows top first; the region is measured from the bottom).
    const engine::PixelBuffer& source = picture->texture->pixels();
    const int w = static_cast<int>(picture->rect.w), h = static_cast<int>(picture->rect.h);
    const int x0 = static_cast<int>(picture->rect.x);
    // Converts the bottom-based y to a top-based row: in a texture 100 high, a region with y 10
    // and height 30 starts at row 60 and ends at row 89.
    const int top = source.height - static_cast<int>(picture->rect.y) - h;
    // The row copy below has no bounds check of its own, so a region that is empty or reaches
    // outside the texture is dropped here.
    if (w <= 0 || h <= 0 || x0 < 0 || top < 0 || x0 + w > source.width || top + h > source.height) return;
    engine::PixelBuffer region(w, h);
    for (int y = 0; y < h; ++y)
        std::copy_n(source.at(x0, top + y), static_cast<size_t>(w) * 4, region.at(0, y));
    auto png = engine::encodePng(region);
    if (!png) {
        OwnDebug::LogError("SaveImageToFile " + name + ": " + png.error());
        return;
    }
    if (auto written = Folder().writeBytes("Cards/" + name + ".png", *png); !written)
        OwnDebug::LogError(written.error());
}

void CardsController::testAddCard(int addCount) {
    const std::string prefix = "Cards.Scene_Mistress_";
    const engine::DataFolder folder = Folder();
    CardsDataCollection* cards = cardsCollection();
    if (!cards || !folder.exists(PicturePath(prefix + "1")) || !folder.exists(PreviewPath(prefix + "1")))
        return;
    // Numbering goes on from the highest existing suffix: with 3 as the largest and addCount 2,
    // the new keys end in 4 and 5.
    int largest = 0;
    for (const auto& [key, open] : cards->cardsState) {
        if (key.rfind(prefix, 0) != 0) continue;
        try {
            size_t used = 0;
            const int n = std::stoi(key.substr(prefix.size()), &used);
            // A suffix counts only if stoi used all of it, so "7b" is ignored; text without a
            // number, or one too large for int, throws and is skipped.
            if (used == key.size() - prefix.size()) largest = std::max(largest, n);
        } catch (const std::exception&) {
        }
    }
    for (int i = 1; i <= addCount; ++i) {
        const std::string key = prefix + std::to_string(largest + i);
        SetStateCard(key, true);
        for (auto [from, to] : {std::pair{PicturePath(prefix + "1"), PicturePath(key)},
                                std::pair{PreviewPath(prefix + "1"), PreviewPath(key)}})
            if (!folder.exists(to))
                if (auto bytes = folder.readBytes(from)) (void)folder.writeBytes(to, *bytes);
    }
}
