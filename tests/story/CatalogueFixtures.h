#pragma once
// Reading the sample catalogue, its variants (JSON merge patches over it) and the
// catalogue unit fixtures from the source tree.
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace catalogue_fixtures {

inline std::string readSourceFile(const std::string& relative) {
    std::ifstream in(std::string(STORIES_SOURCE_DIR) + "/" + relative, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + relative);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string sampleCatalogue() {
    return readSourceFile("content/catalogue/uncensoredAppData.json");
}

inline std::string sampleVariant(const std::string& name) {
    auto doc = nlohmann::json::parse(sampleCatalogue());
    doc.merge_patch(nlohmann::json::parse(readSourceFile("content/catalogue/variants/" + name + ".json")));
    return doc.dump();
}

inline std::string unitFixture(const std::string& name) {
    return readSourceFile("tests/story/fixtures/catalogue/" + name);
}

} // namespace catalogue_fixtures
