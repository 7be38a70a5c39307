// The facade's reports of the engagement windows: the gender question, the first book,
// the rating windows and the notification permission.
#include "accounts/AnalyticsC.h"

// Sends an empty parameter set and checks the debug state but not Active.
void AnalyticsC::AskGenderEvent() {
    if (!IsDebugState()) sendCustom("Ask gender", SerializableCustomEventParams());
}

// Sets user properties directly, without a debug check; only Active and the presence of the
// service decide.
void AnalyticsC::SetFirstBookSegmentation(const std::string& value) {
    if (!Active || !services_.analytics) return;
    services_.analytics->SetUserProperty("First book ID", value);
    services_.analytics->SetUserProperty("Stories bundleId",
                                         links_.ApplicationIdentifier ? links_.ApplicationIdentifier() : "");
}

// While Active is off the event is neither logged nor sent; in debug state it is logged only. The
// two reports below follow the same order.
void AnalyticsC::SendAndroidRateEvent(int mark) {
    if (!Active) return;
    SerializableCustomEventParams params;
    params.AddParam("Mark", mark);
    logAndSendUnlessDebug("AndroidRateWindow", params);
}

void AnalyticsC::SendPrimaryAskRateEvent(int result, int chapterN) {
    if (!Active) return;
    SerializableCustomEventParams params;
    params.AddParam("Result", result);
    params.AddParam("ChapterN", chapterN);
    logAndSendUnlessDebug("AskRateWindow", params);
}

void AnalyticsC::SendMeasureNotificationsEvent(bool enabled, bool allowed, const std::string& windowType) {
    if (!Active) return;
    SerializableCustomEventParams params;
    params.AddParam("WindowType", windowType);
    // The flags go out as the numbers 1 and 0, so a permission that is enabled but not allowed
    // reads Enabled=1, Allowed=0.
    params.AddParam("Enabled", enabled ? 1 : 0);
    params.AddParam("Allowed", allowed ? 1 : 0);
    logAndSendUnlessDebug("MeasureNotifications", params);
}
