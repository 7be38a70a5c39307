#pragma once
// The hooks of the seams between subsystems that Parts not built yet will fill, by name. The
// start-up logs them once; each leaves this list when its Part lands, and a test fails on a
// name that is set or that no seam has.
#include <string_view>
#include <vector>

const std::vector<std::string_view>& PendingHooks();
