#pragma once
// Small text helpers of the story script: substring tests, trimming and replacing, as the
// script's grammar uses them (all case-sensitive, byte-wise).
#include "engine/base/TextUtil.h"

#include <string>
#include <string_view>

namespace storytext {

inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool isBlank(char c);
// Leading and trailing blanks removed.
std::string trim(std::string_view text);
// Blanks and ";" removed from both ends.
std::string trimBlanksAndSemicolons(std::string_view text);
using engine::text::replaceAll;
std::string removeAll(std::string_view text, std::string_view part);
// Every occurrence of each of the characters removed.
std::string removeChars(std::string_view text, std::string_view chars);
std::string toLowerAscii(std::string_view text);

// First character upper-cased; a text shorter than 2 characters is upper-cased whole.
std::string FirstLetterToUpper(std::string_view text);
// "Currency." + the name with its first letter upper-cased ("premium" -> "Currency.Premium").
std::string ConvertLowerCurNameToArticyName(std::string_view name);

} // namespace storytext
