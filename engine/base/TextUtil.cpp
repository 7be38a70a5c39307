// UTF-8 decoding, UTF-16 measurement and the case tables behind TextUtil.h.
#include "engine/base/TextUtil.h"

namespace engine::text {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool isBlank(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// Pairs where the upper case is even and the lower case the next odd code point.
bool inEvenUpperRange(char32_t cp) {
    // U+0130 and U+0131 are left out between the first two ranges because they pair with plain i
    // and I, not with each other; toLower and toUpper treat them singly.
    return (cp >= 0x0100 && cp <= 0x012F) || (cp >= 0x0132 && cp <= 0x0137) ||
           (cp >= 0x014A && cp <= 0x0177) || (cp >= 0x0460 && cp <= 0x0481) ||
           (cp >= 0x048A && cp <= 0x04BF) || (cp >= 0x04D0 && cp <= 0x052F);
}
// Pairs where the upper case is odd and the lower case the next even code point.
bool inOddUpperRange(char32_t cp) {
    return (cp >= 0x0139 && cp <= 0x0148) || (cp >= 0x0179 && cp <= 0x017E) || (cp >= 0x04C1 && cp <= 0x04CE);
}

} // namespace

// Strict decoder that the other functions here build on. Any malformed sequence yields U+FFFD and
// moves `pos` by one byte only, so each call that returns true makes progress and decoding resumes
// at the next byte. At the end `pos` and `cp` are left untouched.
bool nextCodePoint(std::string_view s, size_t& pos, char32_t& cp) {
    if (pos >= s.size()) return false;
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(pos);
    if (c < 0x80) {
        cp = c;
        ++pos;
        return true;
    }
    size_t n;
    char32_t v;
    // Leads 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values past
    // U+10FFFF, so they fall to the malformed case with stray continuation bytes.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        v = c & 0x07;
    } else {
        cp = Replacement;
        ++pos;
        return true;
    }
    // A sequence cut off by the end of the text; this check also keeps the reads at pos + k in
    // bounds.
    if (pos + n > s.size()) {
        cp = Replacement;
        ++pos;
        return true;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((b(pos + k) & 0xC0) != 0x80) {
            cp = Replacement;
            ++pos;
            return true;
        }
        // Each continuation byte adds six bits: for E2 82 AC, v goes from 2 to 0x82 to 0x20AC.
        v = (v << 6) | (b(pos + k) & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past U+10FFFF. Two-byte forms need no check,
    // as the lead 0xC2 already gives at least 0x80.
    if ((n == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) ||
        (n == 4 && (v < 0x10000 || v > 0x10FFFF))) {
        cp = Replacement;
        ++pos;
        return true;
    }
    cp = v;
    pos += n;
    return true;
}

// Surrogates and values past U+10FFFF are written as U+FFFD, so what is appended is well-formed.
// U+00E9 becomes C3 A9: the top bits 3 go into the lead and the low six, 0x29, into the
// continuation byte.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isValidUtf8(std::string_view text) {
    size_t pos = 0;
    char32_t cp;
    while (pos < text.size()) {
        const size_t at = pos;
        // ASCII bytes skip the decoder, as they are valid by themselves.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        nextCodePoint(text, pos, cp);
        // A malformed byte decodes to U+FFFD one byte at a time; the real one takes three.
        if (cp == Replacement && pos - at != 3) return false;
    }
    return true;
}

std::string toValidUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string out;
    // A replaced byte grows from one to three, so a little room is added; the string still grows
    // if that is not enough.
    out.reserve(text.size() + 16);
    size_t pos = 0;
    char32_t cp;
    while (nextCodePoint(text, pos, cp))
        appendUtf8(out, cp);
    return out;
}

size_t codePointCount(std::string_view text) {
    size_t pos = 0, n = 0;
    char32_t cp;
    while (nextCodePoint(text, pos, cp))
        ++n;
    return n;
}

size_t utf16Length(std::string_view text) {
    size_t pos = 0, n = 0;
    char32_t cp;
    while (nextCodePoint(text, pos, cp))
        n += cp >= 0x10000 ? 2 : 1;
    return n;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    // A byte never yields more than one unit (four bytes give two), so this reservation suffices.
    out.reserve(text.size());
    size_t pos = 0;
    char32_t cp;
    while (nextCodePoint(text, pos, cp)) {
        // U+1F600 leaves 0xF600 after the subtraction: the top ten bits 0x3D give D83D and the low
        // ten 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The reverse of the split in toUtf16; the second half is consumed by the extra step
            // of i.
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? Replacement : u); // lone halves
        }
    }
    return out;
}

// Walks code points while counting units, so the cost grows with the end position. A start + count
// that wraps around means "to the end". For "a", U+1F600, "b" with start 0 and count 2, the pair
// covers units 1 and 2 and is dropped, leaving just "a": the result may be shorter than `count`.
std::string utf16Substring(std::string_view text, size_t start, size_t count) {
    const size_t end =
        count == std::string_view::npos || start + count < start ? std::string_view::npos : start + count;
    std::string out;
    size_t pos = 0, unit = 0;
    char32_t cp;
    while (unit < end && nextCodePoint(text, pos, cp)) {
        const size_t width = cp >= 0x10000 ? 2 : 1;
        // Only code points lying wholly inside [start, end) are kept.
        if (unit >= start && unit + width <= end) appendUtf8(out, cp);
        unit += width;
    }
    return out;
}

std::string utf16Prefix(std::string_view text, size_t units) {
    return utf16Substring(text, 0, units);
}

// The single cases are those whose partner lies outside the regular ranges. U+00D7 is the
// multiplication sign, which sits among the Latin-1 capitals without being a letter.
char32_t toLower(char32_t cp) {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    if (cp == 0x0130) return 'i';
    if (cp == 0x0178) return 0xFF;
    if ((inEvenUpperRange(cp) && cp % 2 == 0) || (inOddUpperRange(cp) && cp % 2 == 1)) return cp + 1;
    if (cp >= 0x0410 && cp <= 0x042F) return cp + 32;
    if (cp >= 0x0400 && cp <= 0x040F) return cp + 80;
    if (cp == 0x04C0) return 0x04CF;
    return cp;
}

char32_t toUpper(char32_t cp) {
    if (cp < 0x80) return cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    if (cp == 0xFF) return 0x0178;
    if (cp == 0x0131) return 'I';
    if (cp == 0x017F) return 'S';
    if ((inEvenUpperRange(cp) && cp % 2 == 1) ||
        (inOddUpperRange(cp) && cp % 2 == 0 && cp != 0x0138 && cp != 0x0149))
        return cp - 1;
    if (cp >= 0x0430 && cp <= 0x044F) return cp - 32;
    if (cp >= 0x0450 && cp <= 0x045F) return cp - 80;
    if (cp == 0x04CF) return 0x04C0;
    return cp;
}

namespace {
// The byte length can change, as when the two-byte U+0130 becomes i, so the text is rebuilt rather
// than edited in place. Malformed bytes come out as U+FFFD.
template <class F> std::string mapCase(std::string_view text, F f) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    char32_t cp;
    while (nextCodePoint(text, pos, cp))
        appendUtf8(out, f(cp));
    return out;
}
} // namespace

std::string toLower(std::string_view text) {
    return mapCase(text, [](char32_t c) { return toLower(c); });
}
std::string toUpper(std::string_view text) {
    return mapCase(text, [](char32_t c) { return toUpper(c); });
}

std::string firstToUpper(std::string_view text) {
    size_t pos = 0;
    char32_t cp;
    if (!nextCodePoint(text, pos, cp)) return {};
    std::string out;
    appendUtf8(out, toUpper(cp));
    // The rest is copied as bytes, so malformed bytes after the first code point stay as they are.
    out.append(text.substr(pos));
    return out;
}

// Compares by lower case in step, without building strings. U+0130 therefore equals i, but U+0131
// does not equal I. A malformed byte matches another one or a real U+FFFD.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    size_t pa = 0, pb = 0;
    char32_t ca, cb;
    while (true) {
        const bool more = nextCodePoint(a, pa, ca);
        // Both texts advance on every pass; if only one of them has ended, the lengths differ and
        // so do the texts.
        if (more != nextCodePoint(b, pb, cb)) return false;
        if (!more) return true;
        if (ca != cb && toLower(ca) != toLower(cb)) return false;
    }
}

std::string_view trimStart(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = pos;
        char32_t cp;
        nextCodePoint(text, next, cp);
        if (!isBlank(cp)) break;
        pos = next;
    }
    return text.substr(pos);
}

std::string_view trimEnd(std::string_view text) {
    while (!text.empty()) {
        // Step back to the start of the last code point.
        size_t start = text.size() - 1;
        // Stops after three steps back, since a sequence has at most four bytes.
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 &&
               text.size() - start < 4)
            --start;
        size_t p = start;
        char32_t cp;
        nextCodePoint(text, p, cp);
        // If decoding from `start` does not land on the end, the tail is malformed and is not a
        // blank, so it stays.
        if (p != text.size() || !isBlank(cp)) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

std::string_view trim(std::string_view text) {
    return trimEnd(trimStart(text));
}

std::string_view trimEndChars(std::string_view text, std::string_view chars) {
    const size_t last = text.find_last_not_of(chars);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view trimChars(std::string_view text, std::string_view chars) {
    const size_t first = text.find_first_not_of(chars);
    if (first == std::string_view::npos) return {};
    return trimEndChars(text.substr(first), chars);
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match at every position without moving `pos`, and the loop would never
    // end.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        const size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // The search goes on after the hit in the original text, so replacements are not searched
        // again: "aaa" with "aa" replaced by "b" gives "ba".
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    // An empty separator would never advance the search, so the whole text becomes the single
    // piece.
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    size_t pos = 0;
    while (true) {
        const size_t hit = text.find(separator, pos);
        if (hit == std::string_view::npos) break;
        parts.emplace_back(text.substr(pos, hit - pos));
        pos = hit + separator.size();
    }
    // The last piece is added even when empty: "a," gives "a" and "", and an empty text gives one
    // empty piece.
    parts.emplace_back(text.substr(pos));
    return parts;
}

std::vector<std::string> split(std::string_view text, char separator) {
    // The view of the parameter only has to last for this call, as the pieces are copied into
    // strings.
    return split(text, std::string_view(&separator, 1));
}

} // namespace engine::text
