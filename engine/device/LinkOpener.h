#pragma once
// Opening a web address in the desktop's browser. The opener program gets the address as
// its one argument and is started directly (posix_spawnp), never through a shell, and only
// absolute http/https addresses are passed on: a link from outside text can neither run a
// command nor open a local file.
#include "engine/base/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr const char* kLinkOpener = "xdg-open";

// An absolute http or https URL with a host, free of spaces and control characters.
bool isOpenableUrl(std::string_view url);

// The argument vector the opener is started with: { opener, url }.
std::vector<std::string> linkOpenerArguments(std::string_view url);

// Starts argv[0] from the search path with argv, does not wait for it (a helper thread
// reaps it). Fails when the program cannot be started.
Result<void> spawnDetached(const std::vector<std::string>& argv);

} // namespace engine
