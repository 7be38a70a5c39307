/*
 * Loads the player's record, completes it and writes it back. Load reads the stored text and
 * AfterLoad chooses between it, the cloud copy and a new state, fills absent parts and copies the
 * balances into members that the game works with. Save goes the other way: it gathers the members
 * and the linked modules' data into Data, writes the JSON locally and, on phones, passes the same
 * text to the cloud at intervals. Configure and CloudSaveLoaded have to come before Init for their
 * input to count in that load. Texts that cannot be read are kept under numbered keys before they
 * are replaced.
 */
#include "foundation/SaveLoadSystem.h"

#include "engine/base/NumberText.h"
#include "engine/base/TextUtil.h"
#include "engine/json/Json.h"
#include "foundation/AppPlatform.h"
#include "foundation/GlobalTime.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"

#include <algorithm>
#include <climits>

SaveLoadSystem* SaveLoadSystem::Instance = nullptr;

namespace {

// Integer settings that a new player's state must not wipe: consents already given.
constexpr const char* keptConsentKeys[] = {"GDPRAccepted", "ShowPolicyNew", "FirstLoad", "LicenseIDFAAgree"};

// Tells a save with nothing in it from a damaged one; only the latter is worth keeping aside.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The text read as a save record, or none when it is not one.
std::optional<SaveLoadData> readRecord(const std::string& text, std::string* error = nullptr) {
    size_t first = text.find_first_not_of(" \t\r\n");
    // Only a JSON object can be a record, so other text, such as an array or a bare number, is
    // refused before the reader runs.
    if (first == std::string::npos || text[first] != '{') {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    SaveLoadData record;
    auto read = engine::json::read(text, record);
    if (!read) {
        if (error) *error = read.error();
        return std::nullopt;
    }
    return record;
}

// A save's stamp on one time line. Earlier versions stored it in 32 bits, so a save made
// after January 2038 holds a negative number: that is the wrapped count, not a time before
// 1970 (no save is that old).
int64_t stampOf(int64_t stored) {
    // Adding 2^32 undoes the wrap: -2147483648 becomes 2147483648, the second after the largest
    // 32-bit count. Values below the 32-bit range cannot come from the wrap and stay as they are.
    if (stored < 0 && stored >= INT32_MIN) return stored + (int64_t(1) << 32);
    return stored;
}

} // namespace

SaveLoadSystem::SaveLoadSystem() = default;

// A component registers when it awakes in the scene, so that a copy held by a template
// (never live) never becomes the instance.
void SaveLoadSystem::awake() {
    if (!Instance) Instance = this;
}

SaveLoadSystem::SaveLoadSystem(engine::StoredSettings& settings, SaveSystemLinks links)
    : settings_(&settings), links_(std::move(links)) {
    if (!Instance) Instance = this;
}

void SaveLoadSystem::Configure(engine::StoredSettings& settings, SaveSystemLinks links) {
    settings_ = &settings;
    links_ = std::move(links);
}

void SaveLoadSystem::update() {
    Update(static_cast<float>(engine().time().deltaTime()));
}

SaveLoadSystem::~SaveLoadSystem() {
    if (Instance == this) Instance = nullptr;
}

bool SaveLoadSystem::cloudLoadEnded() const {
    // Any status other than none counts as ended. Without a controller this stays false, so saves
    // are neither stamped nor uploaded.
    return links_.cloudSaveController && links_.cloudSaveController->loadingStatus() != CloudLoadStatus::none;
}

void SaveLoadSystem::Init() {
    // The load comes first because both repairs search the books of the loaded record. Each repair
    // has its own try block, so a failure in the first does not skip the second.
    Load();
    // The repairs must never keep the start-up from going on.
    try {
        FixTheater_1();
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
    try {
        FixCorruptedLoadedBundles();
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
    // The upload interval is counted from the end of start-up.
    GPGLastSaveTimer = 0.0f;
}

void SaveLoadSystem::Load() {
    if (!settings_) {
        OwnDebug::LogError("The save system has no stored settings; a new state is built");
        AfterLoad(std::string());
        return;
    }
    const auto kind = settings_->kindOf(PrefsName);
    if (kind && *kind != engine::StoredSettings::ValueKind::String) {
        // Read as text it would look absent, and a new state would wipe the settings.
        const std::string key = nextAsideKey();
        settings_->rename(PrefsName, key);
        (void)settings_->save();
        OwnDebug::LogError(std::string("The stored save is not a text; it is kept under \"") + key +
                           "\" and a new state is built");
        // An empty text sends AfterLoad down its first-load path, where a cloud copy with stats
        // still takes precedence over a new state.
        AfterLoad(std::string());
        return;
    }
    AfterLoad(settings_->getString(PrefsName));
}

void SaveLoadSystem::CloudSaveLoaded(const std::string& text) {
    OwnDebug::Log("GPG: Start loaded cloud data");
    std::string error;
    // This only fills CloudData; Data is untouched until AfterLoad compares the two. An unreadable
    // text also clears a copy received earlier.
    CloudData = readRecord(engine::text::toValidUtf8(text), &error);
    if (!CloudData) {
        // Kept, since the next upload replaces the copy in the cloud.
        if (!isBlank(text)) keepAsideUnreadable(text, error, CloudCorruptKeyPrefix, "The cloud copy");
        return;
    }
    if (!CloudData->BaseResourceFlow) CloudData->BaseResourceFlow = ::BaseResourceFlow();
    if (CloudData->Stats && CloudData->Stats->Language == SystemLanguage::Unknown)
        CloudData->Stats->Language = LocalizController::GetSystemLanguage();
}

std::string SaveLoadSystem::nextAsideKey(const char* prefix) const {
    // Counts up to the first free number, so an earlier kept copy is never overwritten: with 1 and
    // 2 taken the key ends in 3. Callers check settings_ beforehand, since it is used here without
    // a test.
    for (int n = 1;; ++n) {
        std::string key = prefix + std::to_string(n);
        if (!settings_->has(key)) return key;
    }
}

void SaveLoadSystem::keepAsideUnreadable(const std::string& text, const std::string& reason,
                                         const char* prefix, const char* what) {
    if (!settings_) return;
    const std::string key = nextAsideKey(prefix);
    settings_->setString(key, text);
    (void)settings_->save();
    OwnDebug::LogError(std::string(what) + " could not be read (" + reason + "); it is kept under \"" + key +
                       "\" and a new state is built");
}

// The order matters: the record is chosen first, its absent parts are created next, and only then
// are balances copied out, cards loaded and Initialized set. The code after each step relies on
// the parts made before it, for example when it dereferences Currencies.
void SaveLoadSystem::AfterLoad(const std::string& stored) {
    std::string text = stored;
    if (!engine::text::isValidUtf8(text)) {
        // The text as it stood is kept; the load goes on with the bad bytes replaced, so the
        // record in memory is the one the next save writes.
        if (settings_) {
            const std::string key = nextAsideKey();
            settings_->setString(key, text);
            (void)settings_->save();
            OwnDebug::LogError("The stored save holds bytes that are not UTF-8; it is kept under \"" + key +
                               "\" and loads with them replaced");
        }
        text = engine::text::toValidUtf8(text);
    }
    std::optional<SaveLoadData> local;
    // True also for a text that cannot be read, and it stays true when the cloud copy then
    // supplies the record.
    isFirstLoad = text.empty();
    if (!text.empty()) {
        std::string error;
        local = readRecord(text, &error);
        if (!local) {
            isFirstLoad = true;
            if (!isBlank(text)) keepAsideUnreadable(text, error, CorruptKeyPrefix, "The stored save");
        }
    }

    // A cloud copy without stats is treated as no copy at all.
    bool cloudHasStats = CloudData && CloudData->Stats;
    if (!local) {
        if (cloudHasStats)
            Data = *CloudData;
        else
            FirstLoad(false);
    } else if (cloudHasStats) {
        // Never lose the newer progress: the cloud copy wins unless the local one is newer.
        if (local->TimeSave == 0 || stampOf(CloudData->TimeSave) >= stampOf(local->TimeSave)) {
            Data = *CloudData;
        } else {
            OwnDebug::Log("The cloud copy is older than the local save; the local save is kept");
            Data = std::move(*local);
        }
    } else {
        Data = std::move(*local);
    }
    // From here on Update adds play time, which before would have gone to a record about to be
    // replaced.
    recordLoaded_ = true;

    if (!links_.edition.BuildForTesters)
        for (auto& book : Data.Books)
            book.SnapshotsByChapters.clear();

    Save(false);
    OwnDebug::Log("load data complete");

    if (!Data.Stats) Data.Stats = UserStats();
    // Runs once per record, since the flag is stored with it. A new state made under a language
    // other than Russian already has the flag, so this concerns records that were loaded without
    // it.
    if (LocalizController::CurrentLanguage != LocalizController::Language::Russian &&
        !Data.Stats->EnglishLanguage) {
        OwnDebug::Log("!!! SET ENGLISH FLAG");
        Data.Stats->EnglishLanguage = true;
        for (auto& book : Data.Books)
            book.ClearAssetsGridAndDonloadedChapterInfo();
    }

    if (!Data.Currencies) Data.Currencies = CurrenciesData();
    // Negative balances are raised to 0 here; the upper limit is applied further down.
    Data.Currencies->Hearts = std::max(0, Data.Currencies->Hearts);
    Data.Currencies->Tickets = std::max(0, Data.Currencies->Tickets);

    if (!Data.OffersData) Data.OffersData = BOfferSLData();
    if (!Data.OffersData->AB_Data) Data.OffersData->AB_Data.emplace();
    if (!Data.HOM_Data) {
        Data.HOM_Data = HardOffers_Data();
        SetHardOfferDefaults(*Data.HOM_Data);
    }
    // A record that lacks this part is taken to belong to an existing player, so two flags are set
    // that FirstLoad leaves at their defaults.
    if (!Data.Social_Data) {
        Data.Social_Data = ::Social_Data();
        SetSocialDefaults(*Data.Social_Data);
        Data.Social_Data->firstEntryMade = true;
        Data.Social_Data->userData.oldPlayer = true;
    }
    if (!Data.CM_Data) {
        Data.CM_Data = ChatStories::Data();
        SetChatDefaults(*Data.CM_Data);
    }

    // Without a catalogue, or with a limit of 0 or less, nothing is cut. With a limit of 1000,
    // 1500 hearts become 1000 and 300 tickets stay. Ruby and Energy are not limited.
    int limit = links_.catalogue ? links_.catalogue().maxLimitCurrency : 0;
    if (limit > 0) {
        if (Data.Currencies->Hearts > limit || Data.Currencies->Tickets > limit)
            OwnDebug::LogWarning("Balances above the catalogue limit are cut to " + std::to_string(limit));
        Data.Currencies->Hearts = std::min(Data.Currencies->Hearts, limit);
        Data.Currencies->Tickets = std::min(Data.Currencies->Tickets, limit);
    }

    // From here the members hold the current balances. Save copies Tickets and Hearts back over
    // the record, so a change made to these two only in Data.Currencies is lost at the next save.
    Tickets = Data.Currencies->Tickets;
    Hearts = Data.Currencies->Hearts;
    Ruby = Data.Currencies->Ruby;
    Energy = Data.Currencies->Energy;

    // The flag is part of the record, so the restoring runs once per record, and before the cards
    // are loaded.
    if (!Data.cardsCollection.wasRestoreFromPremiumChoices) {
        if (links_.RestoreCards) links_.RestoreCards();
        Data.cardsCollection.wasRestoreFromPremiumChoices = true;
    }
    if (links_.LoadCards) links_.LoadCards();

    if (!Data.BaseResourceFlow) Data.BaseResourceFlow = ::BaseResourceFlow();
    if (!Data.Settings) Data.Settings = SettingsData();
    if (links_.SetTargetFrameRate) links_.SetTargetFrameRate(Data.Settings->FrameRate);
    // Until this is set Save returns without writing. The bonus call comes after it, so it meets a
    // complete record and a save made from it is written.
    Initialized = true;

    if (links_.GetBonus) links_.GetBonus();
}

void SaveLoadSystem::SetHardOfferDefaults(HardOffers_Data& data) {
    data.OpenShopTimes = {0, 0, 0};
    data.StartOfferData = ::StartOfferData();
    data.StartOfferData->PhrasesCount = -1;
    data.StartOfferData->IsStartOfferChecked = {false, false, false};
    data.CurrentBgNumber = 1;
    data.CurrentOffer = "";
}

// Only these two counters are cleared and the rest of the part stays, which lets ResetProgress
// apply this to a social record it has kept.
void SaveLoadSystem::SetSocialDefaults(Social_Data& data) {
    data.userData.storiesPass = 0;
    data.userData.chaptersPass = 0;
}

void SaveLoadSystem::SetChatDefaults(ChatStories::Data& data) {
    data.isAuthor = false;
    data.readingStories.clear();
}

// Builds a new state in memory without saving it. The members Tickets and Hearts are not touched:
// AfterLoad fills them from the starting amounts, while ResetProgress relies on them keeping the
// old balances. With forced set, the two new-player flags for hard offers stay at their defaults.
void SaveLoadSystem::FirstLoad(bool forced) {
    // Consents already given and kept-aside saves stay, each as it is stored.
    if (settings_) {
        // Keys for which this returns true are kept; the rest of the stored settings go.
        settings_->deleteAll([](std::string_view key) {
            return key.starts_with(CorruptKeyPrefix) || key.starts_with(CloudCorruptKeyPrefix) ||
                   std::find(std::begin(keptConsentKeys), std::end(keptConsentKeys), key) !=
                       std::end(keptConsentKeys);
        });
        // A missing answer is stored as 0, while one already given keeps its value.
        if (!settings_->has(GDPRAcceptedKey)) settings_->setInt(GDPRAcceptedKey, 0);
    }

    Data = SaveLoadData();
    Data.IsTutorialActive = "";

    SettingsData settings;
    settings.SoundIsEnable = true;
    settings.MusicIsEnable = true;
    settings.LangIsEnglish = false;
    settings.TesterModeDBGState = true;
    settings.TesterModeVIPState = false;
    settings.FrameRate = 30;
    Data.Settings = settings;

    Data.Currencies = CurrenciesData();
    OwnDebug::Log("Fist Load");
    SaveCatalogueValues catalogue = links_.catalogue ? links_.catalogue() : SaveCatalogueValues();
    Data.Currencies->Hearts = catalogue.startAmountHearts;
    Data.Currencies->Tickets = catalogue.startAmounTickets;

    Data.RecentBooks.clear();
    Data.HOM_Data = HardOffers_Data();
    SetHardOfferDefaults(*Data.HOM_Data);
    Data.Social_Data = ::Social_Data();
    SetSocialDefaults(*Data.Social_Data);
    Data.CM_Data = ChatStories::Data();
    SetChatDefaults(*Data.CM_Data);

    UserStats stats;
    stats.FirstLoadDateTime = GlobalTime::CurrentLocalDateTime();
    stats.PlayerHasntStartedFirstStory = true;
    stats.BookLoadSolverExistAtFirstInstall = true;
    stats.UserHasReadVIPChanges = true;
    if (!forced) {
        stats.UserNewForHardOffers = true;
        stats.UserNewForHardOffers_CC = true;
    }
    stats.EnglishLanguage = LocalizController::CurrentLanguage != LocalizController::Language::Russian;
    stats.Language = LocalizController::GetSystemLanguage();
    Data.Stats = stats;

    Data.Books.clear();
    Data.PremiumChoicesData.clear();
    Data.BaseResourceFlow = ::BaseResourceFlow();
}

// Does nothing before a load has finished, so a half-built record cannot replace the stored one.
// forceOnCloud skips the waiting time of the upload but none of its other conditions.
void SaveLoadSystem::Save(bool forceOnCloud) {
    if (!Initialized) return;
    if (!settings_) {
        OwnDebug::LogError("Save progress: the save system has no stored settings");
        return;
    }
    if (links_.socialModuleData)
        if (const Social_Data* social = links_.socialModuleData()) Data.Social_Data = *social;
    // Stamped only once the cloud load has ended. An earlier save with a fresh stamp would look
    // newer than a cloud copy not yet seen, and AfterLoad would then prefer it.
    if (cloudLoadEnded()) Data.TimeSave = GlobalTime::CurrentUnixSeconds();
    if (!Data.Currencies) Data.Currencies = CurrenciesData();
    Data.Currencies->Tickets = Tickets;
    Data.Currencies->Hearts = Hearts;
    if (!Data.Stats) Data.Stats = UserStats();
    Data.Stats->Language = LocalizController::GetSystemLanguage();
    if (links_.GetUpdatedSessionsData)
        if (const auto* sessions = links_.GetUpdatedSessionsData())
            Data.Stats->SessionJournalList = *sessions;

    settings_->setInt(DBGStateKey, Data.Settings && Data.Settings->TesterModeDBGState ? 1 : 0);
    std::string text = engine::json::write(Data);
    OwnDebug::Log(forceOnCloud ? "Save progress Force save on Cloud" : "Save progress");
    settings_->setString(PrefsName, text);
    // A failed local write is logged and does not stop the upload below.
    if (auto saved = settings_->save(); !saved) OwnDebug::LogError("Save progress failed: " + saved.error());

    if (!AppPlatform::IsPhone()) return;
    ICloudSaveController* cloud = links_.cloudSaveController;
    // An upload needs a finished cloud load, so that the cloud copy is not replaced before it was
    // received, and no other upload still in progress.
    if (!cloud || !cloudLoadEnded() || cloud->saveStatus() == CloudSaveStatus::inProccesing ||
        links_.edition.separateBookEdition)
        return;
    if (!(GPGLastSaveTimer > CloudSaveInterval || forceOnCloud)) return;
    OwnDebug::Log("!!!gpg save to cloud " + engine::number::formatFloat(GPGLastSaveTimer));
    // The interval restarts when the upload is handed over, whatever its outcome.
    GPGLastSaveTimer = 0.0f;
    float played = engine::number::roundHalfEven(Data.Stats->PlayedTime);
    cloud->SaveToCloud(text, engine::TimeSpan::fromSeconds(played));
}

void SaveLoadSystem::Update(float deltaTime) {
    // Play time needs only a chosen record, whereas the upload interval waits for the whole load
    // to finish.
    if (recordLoaded_ && Data.Stats) Data.Stats->PlayedTime += deltaTime;
    if (Initialized) GPGLastSaveTimer += deltaTime;
}

// Starts the story over while keeping purchases and history. What must survive is copied out
// first, because FirstLoad replaces Data as a whole; it is put back afterwards and saved a second
// time. isProgressReset is false during the work and true once the final save has been called.
void SaveLoadSystem::ResetProgress() {
    isProgressReset = false;
    int keptTickets = Tickets, keptHearts = Hearts;
    UserStats oldStats = Data.Stats.value_or(UserStats());
    std::string premiumChoices = engine::json::write(Data.PremiumChoicesData);
    std::string cards = engine::json::write(Data.cardsCollection);
    std::optional<::Social_Data> social = Data.Social_Data;

    FirstLoad(true);
    Save(false);

    std::vector<SavedPremiumChoiceData> restoredChoices;
    // If the text cannot be read back, the new state's empty list stays.
    if (engine::json::read(premiumChoices, restoredChoices))
        Data.PremiumChoicesData = std::move(restoredChoices);
    CardsDataCollection restoredCards;
    if (engine::json::read(cards, restoredCards)) Data.cardsCollection = std::move(restoredCards);
    // FirstLoad put the starting amounts here. Save overwrites them from the members only when it
    // gets past its early returns, so the kept balances are set in any case.
    Data.Currencies->Hearts = keptHearts;
    Data.Currencies->Tickets = keptTickets;
    UserStats& stats = *Data.Stats;
    stats.PlayerConfirmedPush = oldStats.PlayerConfirmedPush;
    stats.PlayerHasHadVIPEver = oldStats.PlayerHasHadVIPEver;
    stats.FirstLoadDateTime = oldStats.FirstLoadDateTime;
    stats.isNoAds = oldStats.isNoAds;
    stats.adJournalList = oldStats.adJournalList;
    stats.offerJournalList = oldStats.offerJournalList;
    stats.shoppingJournalList = oldStats.shoppingJournalList;
    Data.Social_Data = social;
    if (Data.Social_Data) SetSocialDefaults(*Data.Social_Data);

    Save(false);
    isProgressReset = true;
}

void SaveLoadSystem::ClearPrefs(engine::StoredSettings& settings) {
    // No filter is passed, so consents and kept-aside saves are deleted too, unlike in FirstLoad.
    settings.deleteAll();
}

void SaveLoadSystem::FixTheater_1() {
    BookLoadData* book = FindBookData("Theater_1");
    // Only a record of this book at exactly this version is changed, and only if chapter 12 has a
    // version noted. If that is "1p21", the book's version becomes "1p21" and later starts leave
    // it alone.
    if (!book || book->BinVersion != "1p20") return;
    auto it = book->DownloadedChaptersVersion.find(12);
    if (it == book->DownloadedChaptersVersion.end()) return;
    book->BinVersion = it->second;
    Save(false);
}

void SaveLoadSystem::FixCorruptedLoadedBundles() {
    if (!links_.catalogue) return;
    bool cleared = false;
    for (const auto& entry : links_.catalogue().books) {
        if (entry.CorruptedBundle.empty()) continue;
        BookLoadData* book = FindBookData(entry.UniqueID);
        if (!book) continue;
        // The book is reset only when its own version is among those listed as corrupted; other
        // versions of the same book keep their data.
        if (std::find(entry.CorruptedBundle.begin(), entry.CorruptedBundle.end(), book->BinVersion) ==
            entry.CorruptedBundle.end())
            continue;
        book->ClearAssetsGridAndDonloadedChapterInfo();
        cleared = true;
    }
    // One save covers all the books cleared in the loop.
    if (cleared) Save(false);
}
