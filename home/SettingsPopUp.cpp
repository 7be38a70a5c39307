/*
 * Runs the settings pop-up: SetValues fills the controls and binds them, and the listeners lead to
 * saving, clearing the cache or resetting the progress. The switches write straight into the
 * settings held by the save system, so SaveSettings only has to store them and update the sounds.
 * A reset passes through ResetProgress, AskToReset and ResetProgressRoutine in that order.
 * Callbacks that may run later hold Refs and test them, because the pop-up or the home can be gone
 * by then.
 */
#include "home/SettingsPopUp.h"

#include "accounts/ServerManager.h"
#include "engine/content/Bundle.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "foundation/ExternalController.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/SoundController.h"
#include "home/UIManager.h"
#include "story/BundlesController.h"

#include <stdexcept>

namespace {

UIManager* home() {
    return UIManager::IsExist() ? UIManager::Instance() : nullptr;
}

// Null only without a save system; missing settings are created with their defaults on first use.
// The pointer leads into the live save data, so a write through it is part of the next save. Ask
// again instead of keeping it, as the settings can be replaced.
SettingsData* savedSettings() {
    SaveLoadSystem* sls = SaveLoadSystem::Instance;
    if (!sls) return nullptr;
    if (!sls->Data.Settings) sls->Data.Settings = SettingsData{};
    return &*sls->Data.Settings;
}

} // namespace

SettingsPopUp* SettingsPopUp::CreateSettingsPopUp() {
    return dynamic_cast<SettingsPopUp*>(
        PrefabFactory::CreateBaseUnit(UIUnitsNames::Settings, PrefabFactory::parentPopUp()));
}

Page* SettingsPopUp::SetValues(const std::any&) {
    // The switches show the saved values before any listener exists, so filling saves nothing.
    if (const SettingsData* settings = savedSettings()) {
        if (engine::Toggle* music = musicToggle.get()) music->setIsOnWithoutNotify(settings->MusicIsEnable);
        if (engine::Toggle* sound = soundToggle.get()) sound->setIsOnWithoutNotify(settings->SoundIsEnable);
    }
    // The page may be filled more than once. Without this guard each filling would add another set
    // of listeners, and one tap would run its action twice.
    if (!bound_) {
        bound_ = true;
        // A button on the pop-up's own object closes it just as the close button does. Neither one
        // saves or takes back a changed switch.
        if (auto* backdrop = getComponent<engine::Button>())
            backdrop->onClick().add(*this, [this] { Hide(); });
        if (engine::Button* b = close.get()) b->onClick().add(*this, [this] { Hide(); });
        if (engine::Button* b = saveButton.get()) b->onClick().add(*this, [this] { SaveSettings(); });
        // Makes one listener per setting from a pointer to its field. The inner lambda copies that
        // pointer, so it stays valid after onSwitch goes out of scope.
        auto onSwitch = [this](bool SettingsData::*flag) {
            return [flag](bool on) {
                SoundC::Play(GameSoundE::M_DefaultClick);
                // Kept in memory only: the save button, or the next save of any feature, writes it.
                if (SettingsData* settings = savedSettings()) settings->*flag = on;
            };
        };
        if (engine::Toggle* t = musicToggle.get())
            t->onValueChanged().add(*this, onSwitch(&SettingsData::MusicIsEnable));
        if (engine::Toggle* t = soundToggle.get())
            t->onValueChanged().add(*this, onSwitch(&SettingsData::SoundIsEnable));
        if (engine::Button* b = clearCacheButton.get()) b->onClick().add(*this, [this] { ClearCache(); });
        if (engine::Button* b = resetProgressButton.get())
            b->onClick().add(*this, [this] { ResetProgress(); });
    }
    if (engine::TextElement* label = id.get()) {
        auto* server = Quillon::Server::ServerManager::Instance;
        const std::string playerId = server ? server->GetUserID() : std::string();
        // An empty id clears the label, so the prefix never stands alone.
        label->setText(playerId.empty() ? std::string() : "Id: " + playerId);
    }
    return this;
}

void SettingsPopUp::SaveSettings() {
    if (SaveLoadSystem* sls = SaveLoadSystem::Instance) sls->Save();
    if (SoundController* sounds = SoundController::Instance.get())
        if (const SettingsData* settings = savedSettings())
            sounds->UpdateSoundStatesFromSettings(settings->SoundIsEnable);
    // Reached even when there is no save system or sound controller, so the button closes the
    // pop-up in any case.
    Hide();
}

void SettingsPopUp::ClearCache() {
    UIManager* manager = home();
    engine::Engine* eng = &engine();
    // Handed to the error pop-up and run after this method has returned, hence the Ref to the
    // home. The home's own quit hook comes first; the engine is asked directly if the home is gone
    // or the hook is empty.
    auto quit = [manager = engine::Ref<UIManager>(manager), eng] {
        if (UIManager* m = manager.get(); m && m->quitApp)
            m->quitApp();
        else
            eng->requestQuit();
    };
    // Steps already done are not undone when a later one throws: if the folder cannot be emptied,
    // the bundles are already unloaded. That is why the error message is given the quit action.
    try {
        if (BundlesController* bundles = BundlesController::instance.get()) bundles->UnloadAllAssetBundles();
        // Bundles still open anywhere else; what was read from them stays with its holder.
        engine::Bundle::unloadAll();
        // No downloaded bundle is kept on disk, so the persistent data folder is all the
        // cache there is. The save lives in the stored settings, which are not in it.
        if (!persistentDataFolder.empty() && std::filesystem::exists(persistentDataFolder))
            if (auto emptied = engine::DataFolder(persistentDataFolder).deleteContents(); !emptied)
                throw std::runtime_error("the persistent data folder: " + emptied.error());
        // Checked this late so that the bundles and the folder are cleared even without a home.
        if (!manager) throw std::runtime_error("no home screen to clear");
        manager->ClearCache();
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
        UIManager::CreateInfoPopUp(
            InfoConfig(Localiz::G("SettingsClearCacheError"), Localiz::G("Warning"), quit));
    }
}

void SettingsPopUp::ResetProgress() {
    engine::Ref<SettingsPopUp> self(this);
    startRoutine(ExternalController::CheckInternetConnection([self](bool connected) {
        if (!connected) {
            UIManager::CreateInfoPopUp(
                InfoConfig(Localiz::G("NoConnectionText"), Localiz::G("NoConnectionTitle")));
            return;
        }
        if (SettingsPopUp* popUp = self.get()) popUp->AskToReset();
    }));
}

void SettingsPopUp::AskToReset() {
    engine::Ref<SettingsPopUp> self(this);
    std::vector<ButtonTemplateConfig> buttons;
    // A null action: answering no starts nothing.
    buttons.emplace_back(nullptr, Localiz::G("AskWindowNoButton"), false);
    buttons.emplace_back(
        [self] {
            // The answer can come after this pop-up was hidden or destroyed; the reset is then not
            // started.
            if (SettingsPopUp* popUp = self.get(); popUp && popUp->object().activeInHierarchy())
                popUp->startRoutine(popUp->ResetProgressRoutine());
        },
        Localiz::G("AskWindowYesButton"), false);
    InfoPopUpHandler* question = InfoPopUpHandler::CreateInfoPopUp(PrefabFactory::parentPopUp());
    if (!question) return;
    question->SetValues(
        InfoConfig(Localiz::G("SettingsClearProgressQuestion"), Localiz::G("Warning"), std::move(buttons)));
    question->Show();
}

engine::Routine SettingsPopUp::ResetProgressRoutine() {
    SaveLoadSystem* sls = SaveLoadSystem::Instance;
    if (!sls) co_return;
    // Lowered before the reset begins, as a true left over from an earlier reset would end the
    // wait below at once.
    sls->isProgressReset = false;
    sls->ResetProgress();
    // The wait also ends if the save system disappears, but it has no time limit.
    co_await engine::waitUntil(
        [] { return !SaveLoadSystem::Instance || SaveLoadSystem::Instance->isProgressReset; });
    // The home is looked up after the wait because it may have gone in the meantime.
    if (UIManager* manager = home()) manager->ResetProgress();
}
