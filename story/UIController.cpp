/*
 * Replaces the reading screen for each book and counts down the consequences block, which hides
 * only while Update runs each frame.
 */
#include "story/UIController.h"

#include "engine/core/Engine.h"

void BookScreenPtr::reset() {
    // Destroy comes first because the screen must still exist when its routines are stopped.
    if (IBookScreen* screen = get()) screen->Destroy();
    owned_.reset();
    if (engine::Component* c = component_.get()) engine::destroy(c->object());
    component_ = nullptr;
    componentScreen_ = nullptr;
}

void UIController::BuildUI(const std::string& bookId) {
    // The old screen goes even without a factory, so Screen() is then null.
    screen_.reset();
    if (!screenFactory) return;
    screen_ = screenFactory(bookId);
    IBookScreen* screen = screen_.get();
    if (!screen) return;
    screen->Init(bookId, DC);
    screen->ClearDialogEntries();
}

void UIController::SetCurrenciesValue(const std::vector<std::string>& currencyList) {
    if (IBookScreen* screen = Screen(); screen && !currencyList.empty()) screen->SetCurrenciesValue(currencyList);
}

void UIController::ShowConsequencesBlock() {
    IBookScreen* screen = Screen();
    if (!screen) return;
    screen->ShowConsequencesBlock();
    ConsequencesTimer = 5;
}

void UIController::Update(float deltaTime) {
    if (ConsequencesTimer <= 0) return;
    ConsequencesTimer -= deltaTime;
    if (ConsequencesTimer > 0) return;
    // Resting at zero makes later frames return early, so each showing is hidden once.
    ConsequencesTimer = 0;
    if (IBookScreen* screen = Screen()) screen->HideConsequencesBlock();
}
