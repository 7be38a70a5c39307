/*
 * Removes the cheat panel at start; the remaining actions forward to the currency hook, the
 * reading hook or the controller's current book, and do nothing when their target is absent.
 */
#include "foundation/startup/DebugHelper.h"

#include "engine/core/Engine.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/startup/GameController.h"

void DebugHelper::start() {
    // The panel is a separate reference, so it is destroyed explicitly before this component's own
    // object.
    if (engine::Object* panel = debugPanel.get()) engine().destroy(*panel);
    engine().destroy(object());
}

void DebugHelper::SpendAllTickets() {
    if (SaveLoadSystem* save = SaveLoadSystem::Instance; save && useCurrencies)
        useCurrencies(EShopSection::Tickets, -save->Tickets);
}

void DebugHelper::SpendAllHearts() {
    if (SaveLoadSystem* save = SaveLoadSystem::Instance; save && useCurrencies)
        useCurrencies(EShopSection::Hearts, -save->Hearts);
}

void DebugHelper::AddTickets() {
    if (useCurrencies) useCurrencies(EShopSection::Tickets, 999);
}
void DebugHelper::AddHearts() {
    if (useCurrencies) useCurrencies(EShopSection::Hearts, 999);
}

void DebugHelper::EndChapter() {
    if (GameController* controller = GameController::instance)
        if (BookController* book = controller->BookC.get()) book->EndCurrentChapter();
}

void DebugHelper::EndBook() {
    if (showEndBookPage) showEndBookPage();
}
