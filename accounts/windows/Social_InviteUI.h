#pragma once
// The invite window: the player's own referral code with the three referral rewards, to
// copy or share; once a share completes, a short panel says what the friends will bring.
#include "accounts/windows/Social_UIElements.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextElement.h"

#include <string>

class Social_InviteUI_RewardInfo : public engine::Component {
  public:
    engine::Ref<engine::TextElement> titleTiex, mainTiex;
    engine::Ref<Social_UIElement_Button> continueButton;

    void OnContinue();
    void awake() override;

    template <class V> void fields(V& v) {
        v("titleTiex", titleTiex);
        v("mainTiex", mainTiex);
        v("continueButton", continueButton);
    }
};

class Social_InviteUI : public engine::Component {
  public:
    engine::Ref<engine::TextElement> titleText, mainText1, mainText2, mainText3, codeTitleText, codeText;
    // t tickets, d hearts: of the registration, story and first-purchase rewards.
    engine::Ref<Social_UIElement_Reward> reward1_t, reward1_d, reward2_t, reward2_d, reward3_t, reward3_d;
    engine::Ref<Social_InviteUI_RewardInfo> rewardInfo; // the panel's template, kept switched off
    engine::Ref<Social_UIElement_Button> copyButton, shareButton, laterButton;

    // Shows the player's saved code.
    void Init();
    void Setup(const std::string& code);
    void OnCopy();
    void Share();
    void OnLater();
    // A share completed: the reward panel in place of this window.
    void Callback();

    void awake() override;

    template <class V> void fields(V& v) {
        v("titleText", titleText);
        v("mainText1", mainText1);
        v("mainText2", mainText2);
        v("mainText3", mainText3);
        v("codeTitleText", codeTitleText);
        v("codeText", codeText);
        v("reward1_t", reward1_t);
        v("reward1_d", reward1_d);
        v("reward2_t", reward2_t);
        v("reward2_d", reward2_d);
        v("reward3_t", reward3_t);
        v("reward3_d", reward3_d);
        v("rewardInfo", rewardInfo);
        v("copyButton", copyButton);
        v("shareButton", shareButton);
        v("laterButton", laterButton);
    }
};

ENGINE_REGISTER_COMPONENT(Social_InviteUI_RewardInfo, engine::Component, "Social_InviteUI_RewardInfo");
ENGINE_REGISTER_COMPONENT(Social_InviteUI, engine::Component, "Social_InviteUI");
