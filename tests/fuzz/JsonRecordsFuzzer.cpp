// The JSON field reader on the save and catalogue records: any text is read or refused,
// and whatever was read writes out to a text that reads back the same.
#include "engine/json/Json.h"
#include "foundation/SaveLoadData.h"
#include "story/CatalogueReader.h"
#include "story/ServerStoriesJSONData.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <class Record> void roundTrip(std::string_view text, const engine::json::ReadOptions& options) {
    Record record;
    if (!engine::json::read(text, record, options)) return;
    const std::string written = engine::json::write(record);
    Record again;
    if (!engine::json::read(written, again, options)) std::abort(); // the writer's text must read
    if (engine::json::write(again) != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    roundTrip<SaveLoadData>(text, {});
    engine::json::ReadOptions exact;
    exact.ignoreCase = false;
    exact.refuseDuplicateKeys = true;
    roundTrip<ServerStoriesJSONData>(text, exact);
    if (auto catalogue = ReadServerStoriesJSONData(text)) BuildAvailableBooks(*catalogue, "en");
    return 0;
}
