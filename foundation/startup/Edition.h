#pragma once
// The edition questions, answered from the run's application identifier: a separate
// edition is a one-book build whose identifier starts with the separate-edition prefix and
// a point; the pro edition has its own identifier, and every separate edition counts as pro.
#include <string>

struct Edition {
    static bool IsItSeparateVersion();
    static bool IsItProVersion();
    // The identifier without the separate-edition prefix and the point after it.
    static std::string SeparateVersion_GetBookID();

    // The same questions for a given identifier and settings (tests).
    static bool IsSeparate(const std::string& appId, const std::string& separatePrefix);
    static bool IsPro(const std::string& appId, const std::string& proId, const std::string& separatePrefix);
};
