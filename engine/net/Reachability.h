#pragma once
// Whether the machine has any network at all: the desktop form of the phone's
// "not reachable / reachable" query.
namespace engine {

enum class Reachability { None, Any };

// Any when some network interface other than loopback is up and running.
Reachability probeNetworkInterfaces();

} // namespace engine
