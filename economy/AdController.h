#pragma once
// The advert component: it answers every advert request of the game itself, since no
// advert service is connected. An advert is ready only on the editor platforms, where it
// succeeds at once; elsewhere a request ends as unavailable with a message and a false
// answer. Without a connection only the connection message is shown and the caller gets
// no answer at all.
#include "accounts/AnalyticsC.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/MonoSingleton.h"

#include <functional>

class AdController : public MonoSingleton<AdController> {
  public:
    using AdType = AnalyticsC::AdType;
    using AdPlaycement = AnalyticsC::AdPlaycement;

    void Init() override {}

    static bool CheckRewardedVideo();
    static bool CheckInterstitial();
    // On the editor platforms the handler gets true at once; elsewhere it is never called.
    static void ShowRewardedVideo(const std::function<void(bool)>& handler);
    static void ShowInterstitial(const std::function<void(bool)>& handler);
    void LoadInterstitial() {}
    void ShowBanner() {}
    void HideBanner() {}

    // The common entry: connection check, then the advert or the "no video" message.
    static void CheckAdAndShowAdType(AdType adType, AdPlaycement adPlaycement, std::function<void(bool)> callback);
    // Reports a shown advert and passes its outcome on.
    static void PostShownAction(AdType adType, AdPlaycement adPlaycement, const std::function<void(bool)>& callback,
                                bool success);
};

ENGINE_REGISTER_COMPONENT(AdController, engine::Component, "AdController");
