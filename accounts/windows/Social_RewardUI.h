#pragma once
// The reward window: one reward with texts chosen by its kind (a friend's registration,
// finished story or first purchase; the player's own; a competition prize or a
// compensation) and its hearts and tickets, credited once when taken.
#include "accounts/SocialData.h"
#include "accounts/windows/Social_UIElements.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

#include <functional>

class Social_RewardUI : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Object> imageGO;
    engine::Ref<engine::TextElement> titleText, mainTextPart1, mainTextPart2, mainTextPart3, mainTextPart4,
        mainTextPart5, rewardTitleText;
    engine::Ref<Social_UIElement_Reward> reward_T, reward_D, reward_T2, reward_D2;
    engine::Ref<engine::TextElement> takeButtonText;
    engine::Ref<engine::Object> RewardGO, CompGO;
    engine::Ref<engine::Button> takeButton;
    ReciveRewardData rewardData;
    std::function<void()> onTake;

    void Init(const ReciveRewardData& reward, std::function<void()> takeAction);
    // Credits the reward and reports it, once; then the take action and the window goes.
    void OnTake();

    void awake() override;

    template <class V> void fields(V& v) {
        v("image", image);
        v("imageGO", imageGO);
        v("titleText", titleText);
        v("mainTextPart1", mainTextPart1);
        v("mainTextPart2", mainTextPart2);
        v("mainTextPart3", mainTextPart3);
        v("mainTextPart4", mainTextPart4);
        v("mainTextPart5", mainTextPart5);
        v("rewardTitleText", rewardTitleText);
        v("reward_T", reward_T);
        v("reward_D", reward_D);
        v("reward_T2", reward_T2);
        v("reward_D2", reward_D2);
        v("takeButtonText", takeButtonText);
        v("RewardGO", RewardGO);
        v("CompGO", CompGO);
        v("takeButton", takeButton);
    }

  private:
    void SetTexts();
    engine::Routine FitRewards();
    bool taken_ = false;
};

ENGINE_REGISTER_COMPONENT(Social_RewardUI, engine::Component, "Social_RewardUI");
