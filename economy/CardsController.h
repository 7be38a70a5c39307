#pragma once
// The picture cards: the open state of every card key in the save, the one-time move of
// the older stored card states (and of the cards of premium choices paid before cards
// existed) into the save, the card-picture cache under the persistent data folder with
// the download of pictures it misses, the card count on the home's card button and the
// collection page behind it.
//
// Card keys name files: a key that is not a plain file name (letters, digits, ".", "_",
// "-", no "..") is never turned into a path and never requested.
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Texture.h"
#include "foundation/MonoSingleton.h"

#include <memory>
#include <string>
#include <vector>

struct CardsDataCollection;

class CardsController : public MonoSingleton<CardsController> {
  public:
    struct Card_Instruction {
        std::string bookId;
        std::string instructionId; // the premium choice's fragment, "DFr_" and 8 hex digits
        std::string cardId;
    };

    static constexpr const char* PP = "CardCollection";
    // Downloads running at once; the rest wait their turn.
    static constexpr int MaxParallelDownloads = 8;

    // The card table (49 rows in a fixed order).
    static const std::vector<Card_Instruction>& CardTable();
    // The backend addresses of the pictures and the previews.
    static std::string cards_url();
    static std::string cards_preview_url();
    // The save's card part; none while no save is loaded.
    static CardsDataCollection* cardsCollection();

    // Adds the key with the state or overwrites its state.
    static void SetStateCard(const std::string& key, bool open);
    // False for a key that is not recorded.
    static bool GetStateCard(const std::string& key);
    static void RestoreCards();
    static void LoadCards();
    static void UpdateOpenedCardsNumber();
    static void ShowCollection();
    // Decodes a PNG or JPG file under the data folder ("Cards/x.png"); none when missing
    // or undecodable.
    static std::shared_ptr<engine::Texture> LoadTexture(const std::string& relativePath);
    // Writes the picture as "Cards/" + name + ".png" under the data folder.
    static void SaveImageToFile(const std::string& name,
                                const std::shared_ptr<const engine::Sprite>& picture);
    static bool IsSafeKey(const std::string& key);
    static std::string PicturePath(const std::string& key) { return "Cards/" + key + ".png"; }
    static std::string PreviewPath(const std::string& key) { return "Cards/Preview/" + key + "_preview.png"; }

    engine::Routine DownloadCard(std::string fileName, bool preview);
    void RefreshGroups() {}
    engine::Routine ShowCollectionCouratine();
    // Records addCount more open copies of the first Mistress card, copying its cached
    // pictures (a tester's aid).
    void testAddCard(int addCount);

    // Downloads still waiting for a free slot, and those running.
    size_t queuedDownloads() const { return queue_.size(); }
    int runningDownloads() const { return running_; }

  private:
    void PumpDownloads();
    std::vector<std::pair<std::string, bool>> queue_;
    int running_ = 0;
};

ENGINE_REGISTER_COMPONENT(CardsController, engine::Component, "CardsController");
