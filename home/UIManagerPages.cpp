#include "engine/ui/Button.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/UnitLinks.h"
#include "foundation/WaitingPopUpHandler.h"
#include "home/UIManager.h"
#include "story/FullBookInfo.h"

#include <algorithm>

namespace {

UIManager* existing() {
    return UIManager::IsExist() ? UIManager::Instance() : nullptr;
}

bool anyOpen(UIUnitsNames kind) {
    return std::any_of(UIManager::pages.begin(), UIManager::pages.end(), [kind](const engine::Ref<Page>& p) {
        const Page* page = p.get();
        return page && page->unitName == kind;
    });
}

void setInteractable(const engine::Ref<OnClickButtonAnimation>& button, bool on) {
    if (OnClickButtonAnimation* b = button.get())
        if (auto* selectable = b->getComponent<engine::Button>()) selectable->setInteractable(on);
}

} // namespace

void UIManager::LinkUnits() {
    UnitLinks::ToAddRemoveUnitIntoList = [](Page* unit, bool toAdd) {
        if (UIManager* m = existing()) m->ToAddRemoveUnitIntoList(unit, toAdd);
    };
    UnitLinks::popUpParent = []() -> engine::Object* {
        UIManager* m = existing();
        return m ? m->popUpParent.get() : nullptr;
    };
}

InfoPopUpHandler* UIManager::CreateInfoPopUp(const InfoConfig& infoConfig) {
    UIManager* m = existing();
    InfoPopUpHandler* popUp = InfoPopUpHandler::CreateInfoPopUp(m ? m->popUpParent.get() : nullptr);
    if (popUp) popUp->SetValues(infoConfig);
    return popUp;
}

WaitingPopUpHandler* UIManager::CreateWaitingPopUp() {
    UIManager* m = existing();
    return WaitingPopUpHandler::CreateWaitingPopUp(AnimationType::Loader, m ? m->popUpParent.get() : nullptr);
}

void UIManager::ToAddRemoveUnitIntoList(Page* unit, bool toAdd) {
    if (!unit) return;
    if (toAdd) {
        if (unit->unitName != UIUnitsNames::None) pages.push_back(unit);
    } else {
        auto it = std::find_if(pages.begin(), pages.end(),
                               [unit](const engine::Ref<Page>& p) { return p == unit; });
        if (it != pages.end()) pages.erase(it);
    }
    UpdateBackButton();
}

void UIManager::UpdateBackButton() {
    if (!backButton) return;
    setInteractable(backButton, IsReadingState || !pages.empty());
    setInteractable(storeButton, !anyOpen(UIUnitsNames::Store));
    setInteractable(cardCollectionButton, !anyOpen(UIUnitsNames::CollectionCardPage));
    if (!anyOpen(UIUnitsNames::BookPreview))
        FullBookInfo::excludeFromSimilarBooks = std::vector<std::string>{};
}
