/*
 * Keeps the list of open pages and derives from it which bottom-bar buttons work and what the back
 * key does. Units report opening and closing through the UnitLinks hooks, which change the list
 * and then refresh the buttons. The update step polls the back key and offers it to the front
 * window, then to the front pop-up, and last to the back button's own action.
 */
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiSystem.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/UnitLinks.h"
#include "foundation/WaitingPopUpHandler.h"
#include "home/UIManager.h"
#include "story/FullBookInfo.h"

#include <algorithm>

namespace {

// Null when there is no manager, so callers must check the result.
UIManager* existing() {
    return UIManager::IsExist() ? UIManager::Instance() : nullptr;
}

void setInteractable(const engine::Ref<OnClickButtonAnimation>& button, bool on) {
    if (OnClickButtonAnimation* b = button.get())
        if (auto* selectable = b->getComponent<engine::Button>()) selectable->setInteractable(on);
}

// A bottom-bar tab shows its highlight while its page is open.
void setSelected(const engine::Ref<OnClickButtonAnimation>& button, bool on) {
    if (OnClickButtonAnimation* b = button.get())
        if (engine::Object* mark = b->object().findChild("Selected")) mark->setActive(on);
}

// In front and staying: active, not faded out and not on its way out (a fading-out pop-up
// already lets taps through).
bool onScreen(engine::Object& o) {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return false;
    const engine::OpacityGroup* group = o.getComponent<engine::OpacityGroup>();
    return !group || (group->alpha() > 0 && group->blocksPointer());
}

// The pop-up's own close button: the first live "CloseButton" in it.
engine::Button* closeButtonOf(engine::Object& popUp) {
    engine::Button* found = nullptr;
    // Inactive objects do not match, and after the first hit later calls change nothing. A
    // "CloseButton" without a Button component leaves found null, so the search goes on.
    popUp.visit([&](engine::Object& o) {
        if (found || !o.activeInHierarchy()) return false;
        if (o.name() == "CloseButton") found = o.getComponent<engine::Button>();
        return !found;
    });
    return found;
}

} // namespace

void UIManager::LinkUnits() {
    // The hooks capture nothing and look the manager up on each call, so they can outlive it: with
    // no manager the first does nothing and the second gives a null parent.
    UnitLinks::ToAddRemoveUnitIntoList = [](Page* unit, bool toAdd) {
        if (UIManager* m = existing()) m->ToAddRemoveUnitIntoList(unit, toAdd);
    };
    UnitLinks::popUpParent = []() -> engine::Object* {
        UIManager* m = existing();
        return m ? m->popUpParent.get() : nullptr;
    };
}

Page* UIManager::OpenPage(UIUnitsNames kind) {
    for (const engine::Ref<Page>& p : pages)
        if (Page* page = p.get(); page && page->unitName == kind) return page;
    return nullptr;
}

InfoPopUpHandler* UIManager::CreateInfoPopUp(const InfoConfig& infoConfig) {
    return InfoPopUpHandler::Create(infoConfig);
}

WaitingPopUpHandler* UIManager::CreateWaitingPopUp() {
    UIManager* m = existing();
    return WaitingPopUpHandler::CreateWaitingPopUp(AnimationType::Loader, m ? m->popUpParent.get() : nullptr);
}

void UIManager::ToAddRemoveUnitIntoList(Page* unit, bool toAdd) {
    if (!unit) return;
    if (toAdd) {
        // Units of kind None stay out of the list, so they do not keep the back button enabled.
        if (unit->unitName != UIUnitsNames::None) pages.push_back(unit);
    } else {
        // Removes the first matching entry only; a unit that was not recorded is ignored, yet the
        // buttons are still refreshed.
        auto it = std::find_if(pages.begin(), pages.end(),
                               [unit](const engine::Ref<Page>& p) { return p == unit; });
        if (it != pages.end()) pages.erase(it);
    }
    UpdateBackButton();
}

void UIManager::UpdateBackButton() {
    if (!backButton) return;
    // Back has something to do only while reading or with a page open. The store and card buttons
    // work the other way round and are off while their own page is open.
    setInteractable(backButton, IsReadingState || !pages.empty());
    setInteractable(storeButton, !OpenPage(UIUnitsNames::Store));
    setInteractable(cardCollectionButton, !OpenPage(UIUnitsNames::CollectionCardPage));
    setSelected(storeButton, OpenPage(UIUnitsNames::Store));
    setSelected(slotsButton, OpenPage(UIUnitsNames::Slots));
    setSelected(cardCollectionButton, OpenPage(UIUnitsNames::CollectionCardPage));
    if (!OpenPage(UIUnitsNames::BookPreview))
        FullBookInfo::excludeFromSimilarBooks = std::vector<std::string>{};
}

void UIManager::update() {
    if (engine::UiSystem* ui = engine::UiSystem::of(engine()); ui && ui->input().backKeyPressed()) OnBackKey();
}

bool UIManager::HomeIsClear() const {
    // Being on the home menu is not enough: reading, a launch under way or one pop-up still on
    // screen makes the answer false.
    if (currentMenuState != MenuStates::Home || IsReadingState || LaunchUnderWay()) return false;
    if (engine::Object* parent = popUpParent.get())
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (onScreen(*parent->child(i))) return false;
    return true;
}

void UIManager::OnBackKey() {
    if (frontWindowBack && frontWindowBack()) return;
    // Walks from the last child, taken as the front one, to the first: with three children i takes
    // 2, 1, 0. Counting down in the condition keeps the unsigned index from wrapping below zero.
    if (engine::Object* parent = popUpParent.get())
        for (size_t i = parent->childCount(); i-- > 0;) {
            engine::Object& front = *parent->child(i);
            if (!onScreen(front)) continue;
            if (engine::Button* close = closeButtonOf(front)) close->press();
            // The front pop-up uses up the key even when it has no close button, so nothing behind
            // it reacts.
            return;
        }
    // The key follows the button's state: with no page open and no reading the button is off, and
    // the key does nothing.
    if (OnClickButtonAnimation* back = backButton.get())
        if (auto* button = back->getComponent<engine::Button>(); button && !button->isInteractable()) return;
    OnBackButtonClicked();
}
