// The facade's set-up, gates, service forwarding, stored counters and segmentation.
#include "accounts/AnalyticsC.h"

#include "foundation/AppPlatform.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

#include <chrono>
#include <regex>

// Clears the shared pointer only if it refers to this object, so destroying a second, unregistered
// component leaves the active one reachable.
AnalyticsC::~AnalyticsC() {
    if (instance == this) instance = nullptr;
}

void AnalyticsC::Configure(AnalyticsServices services, AnalyticsSettings settings, AnalyticsLinks links) {
    services_ = services;
    settings_ = std::move(settings);
    links_ = std::move(links);
}

// The linked clock wins when set; otherwise the system clock is used, cut down to whole seconds.
int64_t AnalyticsC::deviceUnixSeconds() const {
    if (links_.DeviceUnixSeconds) return links_.DeviceUnixSeconds();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void AnalyticsC::Init() {
    instance = this;
    Active = true;
    if (services_.tokens) services_.tokens->Start(settings_.appToken);
    // Each Init overwrites both values, so the counters start again from the current time and zero
    // books. Without stored settings neither is written.
    if (links_.settings) {
        links_.settings->setInt("event_session_ended_time", static_cast<int>(deviceUnixSeconds()));
        links_.settings->setInt("event_session_ended_books", 0);
    }
    appId_ = settings_.androidAppId;
    if (services_.named) {
        services_.named->Init(settings_.devKey, appId_);
        services_.named->Start();
    }
    OwnDebug::Log("Named-event attribution started", 0);
}

// A link that is not set counts as false. The separate edition and the editor platforms answer
// before the debug-mode link is asked.
bool AnalyticsC::IsDebugState() const {
    if (links_.IsItSeparateVersion && links_.IsItSeparateVersion()) return true;
    RuntimePlatform platform = AppPlatform::Current();
    if (platform == RuntimePlatform::WindowsEditor || platform == RuntimePlatform::OSXEditor) return true;
    return links_.IsDBGModeActive && links_.IsDBGModeActive();
}

// Applies no gate of its own: callers that must stay silent in debug state have to check before
// calling. The same goes for sendNamed and sendToken.
void AnalyticsC::sendCustom(const std::string& name, const SerializableCustomEventParams& params) {
    if (services_.analytics) services_.analytics->CustomEvent(name, params.GetOriginObject());
}

void AnalyticsC::sendCustom(const std::string& name) {
    if (services_.analytics) services_.analytics->CustomEvent(name);
}

// Printing comes first, so a debug run still shows the parameters of an event that is not sent.
void AnalyticsC::logAndSendUnlessDebug(const std::string& name, const SerializableCustomEventParams& params) {
    params.PrintParams();
    if (!IsDebugState()) sendCustom(name, params);
}

void AnalyticsC::sendNamed(const std::string& name, const AnalyticsTexts& values) {
    if (services_.named) services_.named->LogEvent(name, values);
}

void AnalyticsC::sendToken(const std::string& token) {
    if (services_.tokens) services_.tokens->TrackEvent(token);
}

void AnalyticsC::StartProgressionEvent(const std::string& id, const ProgressionParams& params) {
    if (IsDebugState()) return;
    if (services_.analytics) services_.analytics->StartProgression(id, params);
}

void AnalyticsC::EndProgressionEvent(const std::string& id, const ProgressionParams& params) {
    if (IsDebugState()) return;
    if (services_.analytics) services_.analytics->EndProgression(id, params);
}

// The first call for a new key stores and returns 1, the next 2. Without settings the result is 0,
// a value that a counter starting from nothing does not return.
int AnalyticsC::incrementCounter(const std::string& key) {
    if (!links_.settings) return 0;
    links_.settings->setInt(key, links_.settings->getInt(key, 0) + 1);
    return links_.settings->getInt(key, 0);
}

void AnalyticsC::SetUserSegmentation(const std::string& property, const std::string& value) {
    OwnDebug::Log("SetUserSegmentation " + property + " = " + value, 0);
    SerializableCustomEventParams params;
    params.AddParam("Value", value);
    // Debug state holds back only the custom event, named for example "_SegmentPlayerGender"; the
    // user property at the end is set in either case.
    if (!IsDebugState()) sendCustom("_Segment" + property, params);
    params.PrintParams();
    if (services_.analytics) services_.analytics->SetUserProperty(property, value);
}

// A gender that is still empty is not reported, so it does not overwrite an earlier property with
// a blank. The language is read only once the localisation controller exists.
void AnalyticsC::UpdateAnalyticsSegmentation() {
    OwnDebug::Log("UpdateAnalyticsSegmentation", 0);
    SaveLoadData* data = SLS::Data();
    if (data && data->Stats && !data->Stats->PlayerGender.empty())
        SetUserSegmentation("PlayerGender", data->Stats->PlayerGender);
    if (LocalizController::Instance) SetUserSegmentation("PlayerLanguage", Localiz::CurrentLanguage());
}

void AnalyticsC::PrintDictionary(const AnalyticsCounts& map, const std::string& title) {
    std::string text;
    if (!title.empty()) text += "!!!--- " + title + " ---!!!\n";
    for (const auto& [key, value] : map)
        text += " " + key + "=" + std::to_string(value) + "\n";
    OwnDebug::LogColor(text, OwnDebug::yellow);
}

// On a shared key the first list's value wins: {a=1, b=2} with {b=5, c=3} gives {a=1, b=2, c=3}.
// Keys are compared with the first list only, so a key repeated within the second and absent from
// the first is added each time.
AnalyticsCounts AnalyticsC::ToCombineTwoDictionary(const AnalyticsCounts& first, const AnalyticsCounts& second) {
    AnalyticsCounts out = first;
    for (const auto& entry : second) {
        bool known = false;
        for (const auto& kept : first)
            known = known || kept.first == entry.first;
        if (!known) out.push_back(entry);
    }
    return out;
}

std::string AnalyticsC::ValidName(const std::string& name) {
    // The plus sign makes a whole run of disallowed characters one underscore, so "Who's there?!"
    // becomes "Who_s there_". Spaces, hyphens and underscores stay. The pattern is static because
    // building a regex on each call is costly.
    static const std::regex pattern("[^A-Za-z0-9\\s_-]+");
    return std::regex_replace(name, pattern, "_");
}
