// The bundle reader: any bytes open as a bundle or are refused, and every asset of an
// opened one reads or fails within the caps.
#include "engine/content/Bundle.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::BundleLimits limits;
    limits.maxEntryBytes = 1u << 20;
    limits.maxTotalBytes = 4u << 20;
    auto bundle = engine::Bundle::openBytes(std::vector<std::uint8_t>(data, data + size), limits);
    if (!bundle) return 0;
    for (const engine::AssetInfo& asset : (*bundle)->assets())
        (void)(*bundle)->readText(asset);
    return 0;
}
