/*
 * Supplies an empty list, so WireMainScene reports every unset hook as an error.
 */
#include "app/boot/PendingHooks.h"

const std::vector<std::string_view>& PendingHooks() {
    static const std::vector<std::string_view> hooks = {
    };
    return hooks;
}
