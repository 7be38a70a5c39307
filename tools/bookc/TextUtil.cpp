/*
 * Trims, splits, tests and converts short pieces of text, byte by byte. Characters go through
 * unsigned char before any <cctype> call, because passing a negative char value there is undefined
 * behaviour.
 */
#include "tools/bookc/TextUtil.h"

#include <cctype>
#include <charconv>

namespace bookc {

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

// There is at least one piece, and empty ones are kept: "" gives one empty string, and "a, ,b,"
// gives "a", "", "b", "".
std::vector<std::string> split(std::string_view s, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(separator, start);
        out.push_back(
            trim(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    // substr shortens the count when s is shorter than the prefix, so no length check is needed.
    return s.substr(0, prefix.size()) == prefix;
}
bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upperFirst(std::string_view s) {
    std::string out(s);
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// from_chars takes a leading minus but no plus, so a plus is skipped first. "12a" fails because
// parsing stops before the end, and a number too large for int fails through ec.
std::optional<int> parseInt(std::string_view s) {
    if (s.empty()) return std::nullopt;
    size_t start = (s[0] == '+') ? 1 : 0;
    int value = 0;
    auto [ptr, ec] = std::from_chars(s.data() + start, s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

bool isIdentifier(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// "1.0-b" passes; "a/b" fails on the slash and "a..b" on the double dot.
bool isSafeName(std::string_view s) {
    if (s.empty() || contains(s, "..")) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
    return true;
}

} // namespace bookc
