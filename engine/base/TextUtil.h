#pragma once
// UTF-8 text helpers: UTF-16 unit counts and cuts (the game measures text in UTF-16 units),
// code point iteration, case mapping, trimming, splitting and replacing.
//
// Case mapping (simple one-to-one) covers ASCII, Latin-1, Latin Extended-A (U+0100-U+017F,
// incl. Turkish İ/ı and Polish letters) and Cyrillic (U+0400-U+052F), enough for the
// month names of the game's languages; other characters are left as they are. Malformed
// UTF-8 bytes read as U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// Writes `from` over `to`, in place when the two are of one length, as the ids a reading
// writes over the last ones at every line are (a plain assignment checks more than it copies).
inline void overwrite(std::string& to, std::string_view from) {
    if (from.size() == to.size())
        std::char_traits<char>::move(to.data(), from.data(), from.size());
    else
        to.assign(from);
}

// Decodes the code point at `pos` and moves `pos` past it; false at the end.
bool nextCodePoint(std::string_view text, size_t& pos, char32_t& cp);
void appendUtf8(std::string& out, char32_t cp);
size_t codePointCount(std::string_view text);
// Whether every byte belongs to a well-formed UTF-8 sequence.
bool isValidUtf8(std::string_view text);
// The text with each malformed byte replaced by U+FFFD (the text itself when it is valid).
std::string toValidUtf8(std::string_view text);

// Number of UTF-16 code units of the text (a code point above U+FFFF counts 2).
size_t utf16Length(std::string_view text);
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text); // lone surrogates become U+FFFD
// The first `units` UTF-16 units; a cut through a surrogate pair drops the lone half.
std::string utf16Prefix(std::string_view text, size_t units);
// `count` UTF-16 units from unit `start` (clamped to the text); halves of a pair cut at either
// end are dropped.
std::string utf16Substring(std::string_view text, size_t start, size_t count = std::string_view::npos);

char32_t toLower(char32_t cp);
char32_t toUpper(char32_t cp);
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);
// The first code point upper-cased, the rest unchanged.
std::string firstToUpper(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// Blanks: ASCII white space, U+00A0, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000,
// U+FEFF.
std::string_view trim(std::string_view text);
std::string_view trimStart(std::string_view text);
std::string_view trimEnd(std::string_view text);
// Removes any of the ASCII characters in `chars` from both ends ("trim blanks and ';'").
std::string_view trimChars(std::string_view text, std::string_view chars);
std::string_view trimEndChars(std::string_view text, std::string_view chars);

// Every occurrence of `from` (non-empty) replaced, left to right, without rescanning.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
// Pieces between separators; empty pieces are kept (so "a,,b" gives 3 pieces).
std::vector<std::string> split(std::string_view text, char separator);
std::vector<std::string> split(std::string_view text, std::string_view separator);

inline bool startsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
inline bool endsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}
inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace engine::text
