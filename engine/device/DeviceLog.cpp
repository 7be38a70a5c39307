/*
 * Appends each call to one list in order and answers queries by scanning it.
 */
#include "engine/device/DeviceLog.h"

namespace engine {

void DeviceLog::record(DeviceCallKind kind, std::vector<std::string> args) {
    calls_.push_back({kind, std::move(args)});
}

std::size_t DeviceLog::count(DeviceCallKind kind) const {
    std::size_t n = 0;
    for (const DeviceCall& call : calls_)
        n += call.kind == kind;
    return n;
}

// Scans from the newest back. The pointer leads into calls_, so a later record() or clear() can
// invalidate it.
const DeviceCall* DeviceLog::last(DeviceCallKind kind) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

} // namespace engine
