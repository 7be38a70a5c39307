#pragma once
// In the narrative tool, a flow whose inner objects end goes on out of its container; the
// reader only leaves a container by a connection to it. So every output without a
// connection inside a dialogue or a flow fragment (a condition's two outputs included, and
// an output pin that is not there at all) is connected to its container.
#include <nlohmann/json.hpp>

namespace bookc {

// `objects`: one chapter's linked objects.
void leaveDeadEnds(nlohmann::ordered_json& objects);

} // namespace bookc
