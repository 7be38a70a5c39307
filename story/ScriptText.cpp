/*
 * Byte-wise text helpers whose string results are fresh copies, so the viewed input need not
 * outlive the call. Both trimming functions build on isBlank and so agree on what a blank is, and
 * the currency name is put together with FirstLetterToUpper.
 */
#include "story/ScriptText.h"

#include <cctype>

namespace storytext {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string trim(std::string_view text) {
    // An all-blank text moves begin up to end, so the second loop does not run and the result is
    // empty.
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string trimBlanksAndSemicolons(std::string_view text) {
    auto skip = [](char c) { return isBlank(c) || c == ';'; };
    size_t begin = 0, end = text.size();
    while (begin < end && skip(text[begin]))
        ++begin;
    while (end > begin && skip(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string removeAll(std::string_view text, std::string_view part) {
    return replaceAll(text, part, "");
}

std::string removeChars(std::string_view text, std::string_view chars) {
    std::string out;
    for (char c : text)
        if (chars.find(c) == std::string_view::npos) out.push_back(c);
    return out;
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which UTF-8 bytes become where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string FirstLetterToUpper(std::string_view text) {
    std::string out(text);
    size_t count = text.size() < 2 ? out.size() : 1;
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
    return out;
}

std::string ConvertLowerCurNameToArticyName(std::string_view name) {
    return "Currency." + FirstLetterToUpper(name);
}

} // namespace storytext
