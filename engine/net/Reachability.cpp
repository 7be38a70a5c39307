/*
 * Walks the system's interface list and answers Any at the first interface with an address that is
 * up, running and not loopback; a failed query counts as None.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

Reachability probeNetworkInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return Reachability::None;
    Reachability result = Reachability::None;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        unsigned flags = it->ifa_flags;
        if (it->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
            result = Reachability::Any;
            break;
        }
    }
    ::freeifaddrs(list);
    return result;
}

} // namespace engine
