#pragma once
// The windows of the first entry: the referral-code window, whose Continue lets the
// start-up go on, and the welcome window, the same with a button to the privacy policy. A
// typed code goes to the referral server; an accepted one shows the registration reward,
// the friend who invited the player and the next reward. The code entry is always in
// capitals.
#include "accounts/windows/Social_UIElements.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <string>

// What the two windows share.
class Social_WelcomeWindow : public engine::Component {
  public:
    engine::Ref<engine::TextElement> titleText, codeTitleText, loadingText, errorText, infoText, rewardTitleText,
        inviteTitleText, inviteNameText, nextRewardTitleText, nextRewardDiamondsText, nextRewardTicketsText;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<Social_UIElement_LoadingImage> loadingImage;  // while a code is verified
    engine::Ref<Social_UIElement_LoadingImage> loadingImage2; // while the player is not registered
    engine::Ref<Social_UIElement_Reward> reward;
    engine::Ref<engine::Image> userImage;
    engine::Ref<engine::Object> userImageGo, nextRewardGo, inputFieldGo;
    engine::Ref<Social_UIElement_Button> submitButton, continueButton;

    // Sets the action Continue runs.
    void Init(std::function<void()> action) { ContinueAction() = std::move(action); }
    void OnSubmit();
    // With a typed code: sends it and stays; else runs the action and closes.
    void OnContinue();
    // The player has an id on the referral server: the code entry is shown.
    void RegestrationCallback();
    void OnError(const std::string& textKey);
    void OnSuccess(const std::string& name, const std::string& photoUrl, int genderCode);

    void awake() override;

  protected:
    virtual std::function<void()>& ContinueAction() = 0;

    template <class V> void sharedFields(V& v) {
        v("titleText", titleText);
        v("codeTitleText", codeTitleText);
        v("loadingText", loadingText);
        v("errorText", errorText);
        v("infoText", infoText);
        v("rewardTitleText", rewardTitleText);
        v("inviteTitleText", inviteTitleText);
        v("inviteNameText", inviteNameText);
        v("nextRewardTitleText", nextRewardTitleText);
        v("nextRewardDiamondsText", nextRewardDiamondsText);
        v("nextRewardTicketsText", nextRewardTicketsText);
        v("inputField", inputField);
        v("loadingImage", loadingImage);
        v("loadingImage2", loadingImage2);
        v("reward", reward);
        v("userImage", userImage);
        v("userImageGo", userImageGo);
        v("nextRewardGo", nextRewardGo);
        v("inputFieldGo", inputFieldGo);
        v("submitButton", submitButton);
    }
};

class Social_WelcomeUI_Code : public Social_WelcomeWindow {
  public:
    std::function<void()> callback;

    template <class V> void fields(V& v) {
        sharedFields(v);
        v("continueButton", continueButton);
    }

  protected:
    std::function<void()>& ContinueAction() override { return callback; }
};

class Social_WelcomeUI : public Social_WelcomeWindow {
  public:
    engine::Ref<Social_UIElement_Button> policyButton;
    std::string privacyPolicyUrl;
    std::function<void()> policyAcceptCallback;

    // Opens the privacy-policy page in the browser.
    void OnReadPrivacyPolicy();
    void awake() override;

    template <class V> void fields(V& v) {
        sharedFields(v);
        v("policyButton", policyButton);
        v("continueButton", continueButton);
        v("privacyPolicyUrl", privacyPolicyUrl);
    }

  protected:
    std::function<void()>& ContinueAction() override { return policyAcceptCallback; }
};

ENGINE_REGISTER_COMPONENT(Social_WelcomeUI_Code, engine::Component, "Social_WelcomeUI_Code");
ENGINE_REGISTER_COMPONENT(Social_WelcomeUI, engine::Component, "Social_WelcomeUI");
