#pragma once
// The group window: invites the player to join the game's community group on the social
// network and credits the group bonus once membership is confirmed. After Join it waits;
// the membership is checked whenever the game gains or loses focus (the player comes back
// from the network) and whenever the native side reports it.
#include "accounts/windows/Social_UIElements.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextElement.h"

#include <functional>

class Social_GroupUI : public engine::Component {
  public:
    engine::Ref<Social_UIElement_LoadingImage> loadingImage;
    engine::Ref<Social_UIElement_Reward> reward;
    engine::Ref<Social_UIElement_Button> joinButton, laterButton, middleButton;
    engine::Ref<engine::TextElement> titleText, rewardText, mainText, errorText, loadingText;
    std::function<void()> onClose;

    void Init(std::function<void()> action) { onClose = std::move(action); }
    void OnJoin();
    void Close();
    // A membership check with the answer step.
    void OnCheck();
    // The answer: a member gets the bonus, once; anyone else can try again.
    void Callback(bool isMember);

    void awake() override;
    void onDestroy() override;

    template <class V> void fields(V& v) {
        v("loadingImage", loadingImage);
        v("reward", reward);
        v("joinButton", joinButton);
        v("laterButton", laterButton);
        v("middleButton", middleButton);
        v("titleText", titleText);
        v("rewardText", rewardText);
        v("mainText", mainText);
        v("errorText", errorText);
        v("loadingText", loadingText);
    }

  private:
    int focusListener_ = 0;
};

ENGINE_REGISTER_COMPONENT(Social_GroupUI, engine::Component, "Social_GroupUI");
