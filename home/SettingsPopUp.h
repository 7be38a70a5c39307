#pragma once
// The home's settings pop-up: music and sound switches kept by the save button, clearing
// the cache (every bundle unloaded and the persistent data folder emptied, the save left
// alone, then the app quits), resetting the progress after a connection check and a
// confirmation, and the player id.
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/Toggle.h"
#include "foundation/BaseUnit.h"

#include <filesystem>

class SettingsPopUp : public BaseUnit {
  public:
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Toggle> musicToggle, soundToggle;
    engine::Ref<engine::Button> saveButton, clearCacheButton, resetProgressButton;
    engine::Ref<engine::TextElement> id;

    // The folder the game's features keep their files in (card pictures and the like); the
    // stored settings, which hold the save, live elsewhere. Set by the game's wiring.
    static inline std::filesystem::path persistentDataFolder;

    // A unit of kind Settings under the home's pop-up parent; none when the template's unit
    // is of another class. Neither filled nor shown.
    static SettingsPopUp* CreateSettingsPopUp();

    // Shows the saved switches, binds the controls and the id label; the data is not read.
    Page* SetValues(const std::any& data) override;

    // The three actions, as the buttons run them.
    void SaveSettings();
    void ClearCache();
    void ResetProgress();
    // Resets the save and waits for it, then has the home rebuild its shelves.
    engine::Routine ResetProgressRoutine();

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("close", close);
        v("musicToggle", musicToggle);
        v("soundToggle", soundToggle);
        v("saveButton", saveButton);
        v("clearCacheButton", clearCacheButton);
        v("resetProgressButton", resetProgressButton);
        v("id", id);
    }

  private:
    void AskToReset();
    bool bound_ = false;
};

ENGINE_REGISTER_COMPONENT(SettingsPopUp, Page, "SettingsPopUp");
