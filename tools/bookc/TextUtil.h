#pragma once
// Small string helpers shared by the tool's layers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bookc {

std::string trim(std::string_view s);
std::vector<std::string> split(std::string_view s, char separator); // pieces trimmed
bool startsWith(std::string_view s, std::string_view prefix);
bool contains(std::string_view s, std::string_view part);
std::string lower(std::string_view s);
std::string upperFirst(std::string_view s);
std::optional<int> parseInt(std::string_view s); // optionally signed decimal, whole text
// Letters, digits and "_" only, not starting with a digit.
bool isIdentifier(std::string_view s);
// Book ids and versions that may become file and URL parts.
bool isSafeName(std::string_view s);

} // namespace bookc
