#pragma once
// A developer tool beside the window controller: opens, on a developer's call, each social
// window that nothing in the game opens (and the others), so that they can be looked at.
// The reward queue holds one reward of every kind, amounts from the reward table.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class Social_UIController;

class SocialWindowsPreview : public engine::Component {
  public:
    void OpenReferralCode();
    void OpenWelcome();
    void OpenConsent();
    void OpenTracking();
    void OpenGroup();
    void OpenInvite();
    void OpenProfile();
    void OpenRewards();
    void OpenReview();

    template <class M> static void methods(M& m) {
        m("OpenReferralCode", &SocialWindowsPreview::OpenReferralCode);
        m("OpenWelcome", &SocialWindowsPreview::OpenWelcome);
        m("OpenConsent", &SocialWindowsPreview::OpenConsent);
        m("OpenTracking", &SocialWindowsPreview::OpenTracking);
        m("OpenGroup", &SocialWindowsPreview::OpenGroup);
        m("OpenInvite", &SocialWindowsPreview::OpenInvite);
        m("OpenProfile", &SocialWindowsPreview::OpenProfile);
        m("OpenRewards", &SocialWindowsPreview::OpenRewards);
        m("OpenReview", &SocialWindowsPreview::OpenReview);
    }

  private:
    Social_UIController* Controller() const;
};

ENGINE_REGISTER_COMPONENT(SocialWindowsPreview, engine::Component, "SocialWindowsPreview");
