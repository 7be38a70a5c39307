/*
 * Fills in the hooks through which the session, the tutorial and the developer panel reach the
 * reading screen. The tutorial settings and the panel's hook are set even without a book
 * controller; the screen factory and the hint callbacks need one.
 */
#include "reading/ReadingWiring.h"

#include "engine/core/Engine.h"
#include "foundation/startup/DebugHelper.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameWiring.h"
#include "home/ReadingSessionHookup.h"
#include "reading/ReadingScreenFactory.h"
#include "reading/UIBookInfo.h"
#include "reading/UnsensoredTutorial.h"

void WireReading(GameWiring& w) {
    UnsensoredTutorialController::settings = w.services.settings;
    DebugHelper::showEndBookPage = [] {
        // Looked up at call time, since each build replaces `Instance`; without a screen nothing
        // happens.
        if (UIBookInfo* screen = UIBookInfo::Instance) screen->ShowEndChapterWindow(true, false);
    };
    BookController* book = w.controller.BookC.get();
    if (!book) return;
    book->UIC.screenFactory = MakeReadingScreenFactory(w.engine().findObject("BookScreenCanvas"));
    // The home's services of the reading session ask the scene's tutorial hints.
    if (auto* services = dynamic_cast<ReadingSessionHookup*>(&book->Services())) {
        engine::Engine* eng = &w.engine();
        services->showTutorialHint = [eng] {
            if (auto* hints = eng->findComponent<UnsensoredTutorialController>()) hints->StartHint();
        };
        // The component is searched for at every call, and none found counts as no hint showing.
        services->isTutorialDisplay = [eng] {
            auto* hints = eng->findComponent<UnsensoredTutorialController>();
            return hints && hints->isTutorialDisplay;
        };
    }
}
