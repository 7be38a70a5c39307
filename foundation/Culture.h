#pragma once
// The number and date conventions of the eleven game cultures ("ru-RU", "en-US", ...): the
// decimal mark and the month names used by the composite formatting. The device culture is
// process-wide and settable, so tests can pin it.
#include <array>
#include <string>
#include <string_view>

struct CultureInfo {
    std::string name; // "en-US"
    char decimalMark = '.';
    std::array<std::string, 12> abbreviatedMonthNames; // "MMM"
    std::array<std::string, 12> monthNames;            // "MMMM"

    // A known culture by name; anything else is the invariant culture ("" name, English
    // months, '.' decimal mark).
    static const CultureInfo& Get(std::string_view name);
    static const CultureInfo& Invariant();

    // The device's culture (invariant until set).
    static const CultureInfo& Current();
    static void SetCurrent(std::string_view name);
};
