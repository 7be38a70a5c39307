#pragma once
// Keeps the player's save for the whole run: loads it once at start-up (local copy, cloud
// copy or a new player's state), repairs what older versions left, holds the live
// balances, writes the record as JSON under the stored setting "Data" when asked, and
// mirrors it to the cloud at most once a minute unless forced. A scene component of the
// main scene: its per-frame update counts the played time and the cloud timer.
//
// Decisions beyond the plain rules:
// - A cloud copy with statistics replaces the local save only when it is not older by
//   `TimeSave` (the cloud wins on a tie and when the local save has no time stamp). Stamps
//   are 64-bit; a negative one stored by a 32-bit writer reads as its wrapped count.
// - A stored text that cannot be read as a save is kept aside under "DataCorrupt-<n>"
//   (first free n) and logged before a new state is built.
// - A save row of another kind than text is moved to "DataCorrupt-<n>" as it stands; a save
//   with bytes that are not UTF-8 is copied there as it stands and loads with them replaced.
// - Building a new player's state keeps the consent keys ("GDPRAccepted", "ShowPolicyNew",
//   "FirstLoad", "LicenseIDFAAgree") and the kept-aside saves, each as stored, and whatever
//   the store itself cannot read; every other setting goes.
// - The load-time balance check clamps a balance above the catalogue's `maxLimitCurrency`
//   (when it is above 0) to that limit.
// - `UseCurrencies` refuses a change that would take a balance below 0 and clamps one that
//   would pass the 32-bit limit.
#include "economy/EShopSection.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/HandlerList.h"
#include "foundation/SaveLoadData.h"
#include "foundation/SaveSystemLinks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SaveLoadSystem : public engine::Component {
  public:
    static constexpr const char* PrefsName = "Data";
    static constexpr const char* DBGStateKey = "DBGState";
    static constexpr const char* GDPRAcceptedKey = "GDPRAccepted";
    static constexpr const char* CorruptKeyPrefix = "DataCorrupt-";
    // Where a cloud copy that cannot be read is kept, the same way.
    static constexpr const char* CloudCorruptKeyPrefix = "CloudDataCorrupt-";
    static constexpr float CloudSaveInterval = 60.0f;

    // The first system registers itself as Instance (a component when it awakes, a plain
    // one when it is made); later ones do not replace it. A component made by the engine
    // is given its settings and links with Configure before Init.
    SaveLoadSystem();
    SaveLoadSystem(engine::StoredSettings& settings, SaveSystemLinks links);
    ~SaveLoadSystem() override;
    void Configure(engine::StoredSettings& settings, SaveSystemLinks links);
    SaveLoadSystem(const SaveLoadSystem&) = delete;
    SaveLoadSystem& operator=(const SaveLoadSystem&) = delete;

    static SaveLoadSystem* Instance;

    SaveLoadData Data;
    std::optional<SaveLoadData> CloudData;
    int Tickets = 0, Hearts = 0, Ruby = 0, Energy = 0; // live balances
    bool Initialized = false;
    float GPGLastSaveTimer = 0.0f;
    bool isFirstLoad = false;
    bool isProgressReset = true;
    HandlerList<> CurrencyChanged;

    SaveSystemLinks& links() { return links_; }

    // Load, the two repairs, and the cloud timer reset.
    void Init();
    void Load();
    void AfterLoad(const std::string& stored);
    // The cloud copy's handler: reads the unpacked save text into CloudData.
    void CloudSaveLoaded(const std::string& text);
    void FirstLoad(bool forced);
    void Save(bool forceOnCloud = false);
    void ResetProgress();
    // Per frame: played time while a record is loaded, the cloud timer once initialised.
    void Update(float deltaTime);
    void awake() override;
    void update() override; // Update with the frame's scaled time

    // A copy of the stored record, or a fresh one for an unknown id (not stored).
    BookLoadData GetBookData(const std::string& id) const;
    // The stored record itself, for changes in place (saved with the next save).
    BookLoadData* FindBookData(const std::string& id);
    void SetBookData(const std::string& id, const BookLoadData& data);
    void RemoveBookData(const std::string& id);
    void AddThisBookToRecent(const std::string& id);
    // Ids of the recent books that are not finished, most recent first.
    std::vector<std::string> GetRecentBookIds() const;
    bool IsBookFinished(const std::string& id) const;
    bool IsBookInPause(const std::string& id) const;
    int GetCurrentChapterInBook(const std::string& id) const;
    void StartTutorial(const std::string& bookId);
    void FinishTutorial();
    void UpdateSettings(const SettingsData& settings);
    static void ClearPrefs(engine::StoredSettings& settings);

    // Currency accounting. Returns false (and changes nothing) when a spend would take a
    // balance below 0.
    bool UseCurrencies(const CurrencyChange& change,
                       const std::optional<std::string>& spendPlace = std::nullopt, bool isPurchased = false);
    void ProsessDataCurrencyFlow(EShopSection section, int amount,
                                 const std::optional<std::string>& spendPlace);
    void ProsessDataCurrencyFlow(int hearts, int tickets, const std::optional<std::string>& spendPlace);
    SafeCurrenciesData GetSafeCurrencies() const { return SafeCurrenciesData{Tickets, Hearts, Ruby}; }
    // Sets the live hearts only; nothing is booked, refreshed or saved.
    void SetCurrencies(int hearts, int keys);

    void FixTheater_1();
    void FixCorruptedLoadedBundles();

    // A platform storage's answers (no storage of that kind is used): a read runs AfterLoad
    // with its text ("" on failure or without one); a write is logged.
    void OnStorageGetCompleted(bool success, const std::string& text);
    void OnStorageSetCompleted(bool success);
    // Text and bytes in the platform's text encoding (UTF-8).
    static std::vector<uint8_t> ToBytes(const std::string& text);
    static std::string FromBytes(const std::vector<uint8_t>& bytes);
    // Every UTF-16 code unit moved by `shift`, wrapped by 65535 (not 65536) at both ends.
    static std::u16string Crypt(std::u16string_view source, int16_t shift);

  private:
    // Under the first free key of the prefix; `what` names the text in the log line.
    void keepAsideUnreadable(const std::string& text, const std::string& reason, const char* prefix,
                             const char* what);
    std::string nextAsideKey(const char* prefix = CorruptKeyPrefix) const;
    bool cloudLoadEnded() const;
    static void SetHardOfferDefaults(HardOffers_Data& data);
    static void SetSocialDefaults(Social_Data& data);
    static void SetChatDefaults(ChatStories::Data& data);

    engine::StoredSettings* settings_ = nullptr;
    SaveSystemLinks links_;
    bool recordLoaded_ = false;
};

ENGINE_REGISTER_COMPONENT(SaveLoadSystem, engine::Component, "SaveLoadSystem");

// The static facade through which the rest of the game reaches the save.
struct SLS {
    static SaveLoadSystem* Instance() { return SaveLoadSystem::Instance; }
    static SaveLoadData* Data() {
        return SaveLoadSystem::Instance ? &SaveLoadSystem::Instance->Data : nullptr;
    }
    static void Save() {
        if (SaveLoadSystem::Instance) SaveLoadSystem::Instance->Save(false);
    }
};
