/*
 * Filters the collected entries down to the unset hooks, in the order they were added.
 */
#include "foundation/startup/HookList.h"

std::vector<std::string> HookList::unset(std::string_view filledBy) const {
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        if (!e.set && (filledBy.empty() || e.filledBy == filledBy)) names.push_back(e.name);
    return names;
}
