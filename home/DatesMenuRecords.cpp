/*
 * Turns date and ribbon values into names, and a date's name back into its value, through tables
 * indexed by the enum's number.
 */
#include "home/DatesMenuRecords.h"

namespace {

// The order must follow DateID: Dates_Akemi is 2 and sits at index 2. A name left out would leave
// a null pointer at the end.
constexpr const char* DateNames[DateIDCount] = {"Dates_Heidi",     "Dates_Rose",    "Dates_Akemi",
                                                "Dates_Jackie",    "Dates_Fahriya", "Dates_Stella",
                                                "Dates_Colombina", "Dates_Tina"};
constexpr const char* RibbonNames[RibbonTypeCount] = {"None", "Blue", "Pink", "Red"};

} // namespace

std::string ToString(DateID date) {
    const int i = static_cast<int>(date);
    // A value outside the table gives its number as text, so 8 becomes "8".
    return i >= 0 && i < DateIDCount ? DateNames[i] : std::to_string(i);
}

std::optional<DateID> DateIDFromName(const std::string& name) {
    for (int i = 0; i < DateIDCount; ++i)
        if (name == DateNames[i]) return static_cast<DateID>(i);
    return std::nullopt;
}

std::string ToString(RibbonType ribbon) {
    const int i = static_cast<int>(ribbon);
    return i >= 0 && i < RibbonTypeCount ? RibbonNames[i] : std::to_string(i);
}
