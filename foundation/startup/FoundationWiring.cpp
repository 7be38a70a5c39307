/*
 * Configures the save system from the run's settings and edition, then registers the hook holders
 * of the foundation under names for other subsystems to fill. Without a save system or settings
 * the configuration is skipped, but the seams are still registered.
 */
#include "foundation/startup/FoundationWiring.h"

#include "engine/core/Engine.h"
#include "foundation/EngagementController.h"
#include "foundation/Localiz.h"
#include "foundation/UnitLinks.h"
#include "foundation/startup/DebugHelper.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameWiring.h"
#include "foundation/startup/GameloadingScreenHandler.h"

void WireFoundation(GameWiring& w) {
    GameController& gc = w.controller;
    if (SaveLoadSystem* save = gc.saveLoadSystem.get(); save && w.services.settings) {
        SaveSystemLinks links;
        links.edition = SaveEdition{GameController::IsItSeparateVersion(), GameController::BuildForTesters,
                                    GameController::SeparateVersion_WithoutTicketsMode};
        links.GetUpdatedSessionsData = [] { return EngagementController::GetUpdatedSessionsData(); };
        // The callback is handed to the save system and may run after this function returns, so it
        // captures the engine's address rather than the wiring parameter.
        engine::Engine* eng = &w.engine();
        links.SetTargetFrameRate = [eng](int fps) { eng->setTargetFrameRate(fps); };
        save->Configure(*w.services.settings, std::move(links));
    }
    // The foundation's seams, which the subsystems built on it fill.
    engine::Ref<SaveLoadSystem> save = gc.saveLoadSystem;
    w.seam("SaveSystemLinks", [save] { return save ? &save->links() : nullptr; });
    engine::Ref<GameController> controller = &gc;
    w.seam("GameController", [controller] { return controller ? &controller->hooks : nullptr; });
    engine::Ref<LocalizController> localiz = gc.LocalizC;
    w.seam("LocalizController", [localiz] { return localiz.get(); });
    w.seam<Localiz>("Localiz");
    w.seam<UnitLinks>("UnitLinks");
    w.seam<GameloadingScreenHandler>("GameloadingScreenHandler");
    w.seam<DebugHelper>("DebugHelper");
}
