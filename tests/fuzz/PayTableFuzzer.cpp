// The slot pay table reader: any sheet text is parsed into rows and ranges or left out.
#include "economy/CSVLoader.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::log::Capture quiet;
    static engine::ManualClock clock;
    static engine::Engine engine(&clock);
    static CSVLoader& loader = engine.createObject("Slots").addComponent<CSVLoader>();
    loader.ProsessCSV(std::string(reinterpret_cast<const char*>(data), size));
    quiet.clear();
    return 0;
}
