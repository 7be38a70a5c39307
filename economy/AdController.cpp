/*
 * Runs an advert request from the connection check to the caller's answer. CheckAdAndShowAdType
 * starts the check as a routine on the component, and its answer picks one of three ends: a
 * connection message, an unavailable advert, or a shown one that passes through PostShownAction.
 * Analytics hears of the last two only, and in both the report goes out before the caller is told.
 */
#include "economy/AdController.h"

#include "engine/core/Engine.h"
#include "foundation/AppPlatform.h"
#include "foundation/ExternalController.h"
#include "foundation/InfoConfig.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "story/BookController.h"

namespace {

bool onEditor() {
    const RuntimePlatform p = AppPlatform::Current();
    return p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}

void showMessage(const std::string& textKey, const std::string& titleKey) {
    if (InfoPopUpHandler* popUp = InfoPopUpHandler::CreateInfoPopUp())
        popUp->SetValues(InfoConfig(Localiz::G(textKey), Localiz::G(titleKey)));
}

// Empty when there is no engine or no open book, so a report can still be sent outside a book.
std::string currentBookAndChapter() {
    engine::Engine* engine = engine::Engine::current();
    BookController* book = engine ? engine->findComponent<BookController>() : nullptr;
    return book ? book->CurrentBookNameAndChapter() : std::string();
}

void report(AdController::AdType type, AdController::AdPlaycement placement, AnalyticsC::AdsViewingResult result) {
    if (AnalyticsC* analytics = AnalyticsC::Instance())
        analytics->VideoAdEvent(type, placement, result, currentBookAndChapter());
}

} // namespace

bool AdController::CheckRewardedVideo() {
    return onEditor();
}

bool AdController::CheckInterstitial() {
    return onEditor();
}

void AdController::ShowRewardedVideo(const std::function<void(bool)>& handler) {
    if (onEditor() && handler) handler(true);
}

void AdController::ShowInterstitial(const std::function<void(bool)>& handler) {
    if (onEditor() && handler) handler(true);
}

void AdController::CheckAdAndShowAdType(AdType adType, AdPlaycement adPlaycement, std::function<void(bool)> callback) {
    AdController* self = Instance();
    if (!self) return;
    // The check answers through a routine, possibly after this function has returned, so the
    // lambda holds copies of the type, placement and callback.
    auto answer = [adType, adPlaycement, callback](bool connected) {
        if (!connected) {
            showMessage("NoConnectionText", "NoConnectionTitle");
            return;
        }
        // Any type other than Rewarded is treated as an interstitial, here and in the choice
        // below.
        const bool ready = adType == AdType::Rewarded ? CheckRewardedVideo() : CheckInterstitial();
        if (ready) {
            // Both kinds of advert end in the same handler, so reporting and answering are written
            // once.
            auto shown = [adType, adPlaycement, callback](bool success) {
                PostShownAction(adType, adPlaycement, callback, success);
            };
            if (adType == AdType::Rewarded)
                ShowRewardedVideo(shown);
            else
                ShowInterstitial(shown);
            return;
        }
        report(adType, adPlaycement, AnalyticsC::AdsViewingResult::Unavailable);
        showMessage("VideoRewardNoVideo", "Warning");
        if (callback) callback(false);
    };
    self->startRoutine(ExternalController::CheckInternetConnection(answer));
}

// A false outcome is reported as skipped, not as unavailable; the callback may be empty.
void AdController::PostShownAction(AdType adType, AdPlaycement adPlaycement, const std::function<void(bool)>& callback,
                                   bool success) {
    report(adType, adPlaycement,
           success ? AnalyticsC::AdsViewingResult::Successfully : AnalyticsC::AdsViewingResult::Skipped);
    if (callback) callback(success);
}
