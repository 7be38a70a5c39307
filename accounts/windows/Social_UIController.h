#pragma once
// Makes every window of the social module from its template, stretched over the
// controller's own area; keeps the one profile window; and shows a queue of rewards one
// window after another, each after the previous one was taken.
#include "accounts/SocialData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>
#include <vector>

class Social_WelcomeUI;
class Social_WelcomeUI_Code;
class Social_WelcomeUI_Policy;
class Social_GroupUI;
class Social_InviteUI;
class Social_RewardUI;
class Social_ProfileUI;
struct Social_UIControllerHooks;

class Social_UIController : public engine::Component {
  public:
    // The windows' templates, by name.
    std::string welcomeUIPrefab = "Social_WelcomeUI";
    std::string welcomeUICodePrefab = "Social_WelcomeUI_Code";
    std::string welcomeUIPolicyPrefab = "Social_WelcomeUI_Policy";
    std::string groupUIPrefab = "Social_GroupUI";
    std::string inviteUIPrefab = "Social_InviteUI";
    std::string rewardUIPrefab = "Social_RewardUI";
    std::string profileUIPrefab = "Social_ProfileUI";
    engine::Ref<Social_ProfileUI> profileUI; // the open profile window, or none
    float offset = 0;                         // top inset of the profile window
    int rewardCounter = 0;
    std::vector<ReciveRewardData> dataList;

    // A window of type T from the named template, covering the controller's area; none (and
    // nothing left behind) when the template is missing or carries no T.
    template <class T> T* CreateUI(const std::string& prefab) {
        engine::Object* window = CreateWindowObject(prefab);
        T* ui = window ? window->getComponent<T>() : nullptr;
        if (window && !ui) DropWindow(*window, prefab);
        return ui;
    }

    void ShowWelcomUICode(std::function<void()> action);
    void ShowWelcomUI(std::function<void()> action);
    void ShowWelcomUIPolicy(std::function<void()> action);
    void ShowGroupUI(std::function<void()> action);
    void ShowInviteUI();
    // An empty list opens nothing; a new list replaces the queue.
    void ShowRewards(const std::vector<ReciveRewardData>& rewards);
    void NextReward();
    // Opens the profile window, or refreshes the open one.
    void ShowProfileUI(std::function<void()> action = {});
    void CloseProfile();
    void UpdateProfile();
    void SetDeviseTo_iPhoneX(float value) { offset = value; }
    // The back key: the front window takes its way back (the consent window keeps the key
    // until the player answers). False when no window is open.
    bool OnBackKey();

    // The module's hooks answered by this controller.
    void Install(Social_UIControllerHooks& hooks);

    template <class V> void fields(V& v) {
        v("welcomeUIPrefab", welcomeUIPrefab);
        v("welcomeUICodePrefab", welcomeUICodePrefab);
        v("welcomeUIPolicyPrefab", welcomeUIPolicyPrefab);
        v("groupUIPrefab", groupUIPrefab);
        v("inviteUIPrefab", inviteUIPrefab);
        v("rewardUIPrefab", rewardUIPrefab);
        v("profileUIPrefab", profileUIPrefab);
        v("offset", offset);
    }
    template <class M> static void methods(M& m) {
        m("ShowProfileUI", &Social_UIController::OpenProfile);
        m("CloseProfile", &Social_UIController::CloseProfile);
    }

  private:
    engine::Object* CreateWindowObject(const std::string& prefab);
    void DropWindow(engine::Object& window, const std::string& prefab);
    void ShowReward(size_t index);
    void OpenProfile() { ShowProfileUI(); }
};

ENGINE_REGISTER_COMPONENT(Social_UIController, engine::Component, "Social_UIController");
