/*
 * Opens the social windows as children of the controller: a template is cloned, the wanted
 * component is looked up on it, and the caller's action is stored there for the window to run
 * later. Rewards are chained through rewardCounter and dataList, with each taken reward asking for
 * the next one. The order of the children doubles as the window stack for the back key. Install
 * connects the module's hooks to these methods through a reference that is checked at each call.
 */
#include "accounts/windows/Social_UIController.h"

#include "accounts/Social_Module.h"
#include "accounts/windows/LocalizationReview.h"
#include "accounts/windows/Social_GroupUI.h"
#include "accounts/windows/Social_InviteUI.h"
#include "accounts/windows/Social_ProfileUI.h"
#include "accounts/windows/Social_RewardUI.h"
#include "accounts/windows/Social_WelcomeUI.h"
#include "accounts/windows/Social_WelcomeUI_Policy.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Getter.h"
#include "foundation/OwnDebug.h"

#include <exception>

// Returns null after logging when the template lookup throws, so callers must check the result.
// Only the lookup is guarded; an exception from the cloning itself would pass through.
engine::Object* Social_UIController::CreateWindowObject(const std::string& prefab) {
    const engine::Template* source = nullptr;
    try {
        source = &Getter::GetPrefab(prefab);
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
        return nullptr;
    }
    engine::Object& window = engine::instantiate(*source, &object());
    window.setRotationZ(0);
    engine::RectTransform rect(window);
    rect.setLocalPosition({0, 0});
    // Zero offsets put the window's edges on its anchors, so the cover over the parent relies on
    // the template having stretched anchors.
    rect.setOffsetMin({0, 0});
    rect.setOffsetMax({0, 0});
    return &window;
}

// Called by CreateUI when the clone lacks the requested component; destroying it keeps a window
// nobody can control from staying on screen.
void Social_UIController::DropWindow(engine::Object& window, const std::string& prefab) {
    OwnDebug::LogError("Social window " + prefab + " is not of the kind asked for");
    engine().destroy(window);
}

// The action is moved only in the branch that has a window, so it is still intact for the direct
// call in the other branch.
void Social_UIController::ShowWelcomUICode(std::function<void()> action) {
    if (auto* ui = CreateUI<Social_WelcomeUI_Code>(welcomeUICodePrefab))
        ui->callback = std::move(action);
    else if (action)
        action(); // the start-up never waits for a window that cannot open
}

// The action is stored after the window has been created, so the window must read it when Continue
// is pressed and not while it wakes.
void Social_UIController::ShowWelcomUI(std::function<void()> action) {
    if (auto* ui = CreateUI<Social_WelcomeUI>(welcomeUIPrefab)) ui->policyAcceptCallback = std::move(action);
}

// The action runs only from the window's own Continue; if no window opens it is dropped, and
// acceptance is not assumed.
void Social_UIController::ShowWelcomUIPolicy(std::function<void()> action) {
    if (auto* ui = CreateUI<Social_WelcomeUI_Policy>(welcomeUIPolicyPrefab))
        ui->policyAcceptCallback = std::move(action);
}

void Social_UIController::ShowGroupUI(std::function<void()> action) {
    if (auto* ui = CreateUI<Social_GroupUI>(groupUIPrefab)) ui->onClose = std::move(action);
}

void Social_UIController::ShowInviteUI() {
    if (auto* ui = CreateUI<Social_InviteUI>(inviteUIPrefab)) ui->Init();
}

// The list is copied because the queue is read again long after this call returns, each time a
// reward is taken.
void Social_UIController::ShowRewards(const std::vector<ReciveRewardData>& rewards) {
    if (rewards.empty()) return;
    rewardCounter = 0;
    dataList = rewards;
    ShowReward(0);
}

// Run by the take action of the current reward window. With three rewards the counter goes 0, 1, 2
// and each opens a window; at 3 it equals the size and the chain ends.
void Social_UIController::NextReward() {
    ++rewardCounter;
    if (rewardCounter >= static_cast<int>(dataList.size())) return;
    ShowReward(static_cast<size_t>(rewardCounter));
}

// The index must be below dataList.size(); both callers ensure it, one by refusing an empty list
// and the other by its bound check.
void Social_UIController::ShowReward(size_t index) {
    Social_RewardUI* ui = CreateUI<Social_RewardUI>(rewardUIPrefab);
    if (!ui) return;
    engine::Ref<Social_UIController> self = this;
    ui->Init(dataList[index], [self] {
        if (Social_UIController* controller = self.get()) controller->NextReward();
    });
}

void Social_UIController::ShowProfileUI(std::function<void()> action) {
    Social_ProfileUI* profile = profileUI.get();
    // A destroyed object can still be reachable while its destruction is pending, so such a
    // profile counts as closed and a new one is made.
    if (profile && profile->object().isPendingDestroy()) profile = nullptr;
    if (!profile) {
        profile = CreateUI<Social_ProfileUI>(profileUIPrefab);
        profileUI = profile;
    }
    if (!profile) return;
    engine::RectTransform rect(profile->object());
    // Set on every call, so a changed inset also reaches a window that is already open. An offset
    // of 44 gives a top edge of -44, while the right edge keeps its value.
    rect.setOffsetMax({rect.offsetMax().x, -offset});
    profile->Init(std::move(action));
}

// The reference is cleared at once, so a later update or opening does not pick up the window being
// destroyed.
void Social_UIController::CloseProfile() {
    if (Social_ProfileUI* profile = profileUI.get()) engine().destroy(profile->object());
    profileUI = nullptr;
}

void Social_UIController::UpdateProfile() {
    if (Social_ProfileUI* profile = profileUI.get(); profile && !profile->object().isPendingDestroy())
        profile->UpdateProfile();
}

bool Social_UIController::OnBackKey() {
    // Goes from the last child to the first, taking the last as the front one. The decrement sits
    // in the condition because the index is unsigned: three children give 2, 1, 0, and none gives
    // no pass.
    for (size_t i = object().childCount(); i-- > 0;) {
        engine::Object& front = *object().child(i);
        // Hidden windows and those already on their way out must not swallow the key meant for the
        // window behind them.
        if (!front.activeInHierarchy() || front.isPendingDestroy()) continue;
        if (auto* w = front.getComponent<Social_WelcomeUI_Code>()) w->OnContinue();
        else if (auto* w = front.getComponent<Social_WelcomeUI>()) w->OnContinue();
        else if (auto* w = front.getComponent<Social_WelcomeUI_ATT_iOS>()) w->OnContinue();
        else if (auto* w = front.getComponent<Social_GroupUI>()) w->Close();
        else if (auto* w = front.getComponent<Social_InviteUI>()) w->OnLater();
        else if (auto* w = front.getComponent<Social_InviteUI_RewardInfo>()) w->OnContinue();
        else if (auto* w = front.getComponent<Social_RewardUI>()) w->OnTake();
        else if (auto* w = front.getComponent<Social_ProfileUI>()) w->Close();
        else if (auto* w = front.getComponent<Modules::Helpers::LocalizationReview>()) w->Close();
        // The first visible child uses up the key even if it matches no branch above, so windows
        // behind it never react.
        return true;
    }
    return false;
}

// If the controller is gone, the code-window hook runs its continuation directly so that the
// start-up proceeds; the other hooks do nothing and drop their action.
void Social_UIController::Install(Social_UIControllerHooks& hooks) {
    engine::Ref<Social_UIController> self = this;
    hooks.ShowWelcomUICode = [self](std::function<void()> onContinue) {
        if (Social_UIController* c = self.get())
            c->ShowWelcomUICode(std::move(onContinue));
        else if (onContinue)
            onContinue();
    };
    hooks.ShowWelcomUIPolicy = [self](std::function<void()> onAccept) {
        if (Social_UIController* c = self.get()) c->ShowWelcomUIPolicy(std::move(onAccept));
    };
    hooks.ShowGroupUI = [self](std::function<void()> onClose) {
        if (Social_UIController* c = self.get()) c->ShowGroupUI(std::move(onClose));
    };
    hooks.ShowInviteUI = [self] {
        if (Social_UIController* c = self.get()) c->ShowInviteUI();
    };
    hooks.ShowRewards = [self](const std::vector<ReciveRewardData>& rewards) {
        if (Social_UIController* c = self.get()) c->ShowRewards(rewards);
    };
    hooks.UpdateProfile = [self] {
        if (Social_UIController* c = self.get()) c->UpdateProfile();
    };
}
