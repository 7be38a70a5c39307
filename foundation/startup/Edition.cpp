/*
 * Compares the configured application identifier with the edition settings; the parameterless
 * questions read the settings on each call and defer to the versions that take them as arguments.
 */
#include "foundation/startup/Edition.h"

#include "foundation/startup/GameServices.h"

bool Edition::IsSeparate(const std::string& appId, const std::string& separatePrefix) {
    // An empty prefix would be found in every identifier, so it has to be ruled out first.
    return !separatePrefix.empty() && appId.find(separatePrefix) != std::string::npos;
}

bool Edition::IsPro(const std::string& appId, const std::string& proId, const std::string& separatePrefix) {
    return IsSeparate(appId, separatePrefix) || (!proId.empty() && appId == proId);
}

bool Edition::IsItSeparateVersion() {
    const GameSettings& s = GameServices::Config();
    return IsSeparate(s.applicationIdentifier, s.separateEditionPrefix);
}

bool Edition::IsItProVersion() {
    const GameSettings& s = GameServices::Config();
    return IsPro(s.applicationIdentifier, s.proEditionIdentifier, s.separateEditionPrefix);
}

std::string Edition::SeparateVersion_GetBookID() {
    const GameSettings& s = GameServices::Config();
    std::string id = s.applicationIdentifier;
    const size_t at = id.find(s.separateEditionPrefix);
    if (s.separateEditionPrefix.empty() || at == std::string::npos) return id;
    id.erase(at, s.separateEditionPrefix.size());
    // With prefix "a.b", "a.b.tale" becomes ".tale" and then "tale". The bound check covers an
    // identifier that ends with the prefix.
    if (at < id.size() && id[at] == '.') id.erase(at, 1);
    return id;
}
