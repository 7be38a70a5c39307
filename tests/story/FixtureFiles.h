#pragma once
// The hand-written book files of tests/story/fixtures, read as text.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace flowtest {

inline std::string fixtureText(const std::string& name) {
    std::ifstream file(std::string(STORIES_SOURCE_DIR) + "/tests/story/fixtures/" + name, std::ios::binary);
    if (!file) throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace flowtest
