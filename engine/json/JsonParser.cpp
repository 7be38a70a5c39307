// The pull parser: strict RFC 8259 syntax, a nesting limit, UTF-8 output for \u escapes.
#include "engine/json/JsonParser.h"

#include "engine/base/Result.h"
#include "engine/base/TextUtil.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine::json::detail {

namespace {

// Returns -1 for anything but a hex digit, so a caller tests for a negative result before using
// the value. Both letter cases count: 'c' and 'C' each give 12.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// How many of the 8 bytes at `s` are plain string text, before a '"', a '\\' or a control
// character (8 when all are): strings are scanned a word at a time, not byte by byte.
inline size_t plainTextBytes(const char* s) {
    // The word trick below takes the lowest bits of the loaded word to be the first character,
    // which holds only on little-endian machines; others get the byte loop with the same result.
    if constexpr (std::endian::native != std::endian::little) {
        for (size_t i = 0; i < 8; ++i)
            if (s[i] == '"' || s[i] == '\\' || static_cast<unsigned char>(s[i]) < 0x20) return i;
        return 8;
    } else {
        constexpr uint64_t ones = 0x0101010101010101u;
        constexpr uint64_t highs = 0x8080808080808080u;
        uint64_t word;
        // memcpy makes the load valid at any alignment. It always reads 8 bytes, so callers must
        // check that 8 remain before the end of the text.
        std::memcpy(&word, s, 8);
        // A byte's high bit is set where it is below `n` (bytes of 0x80 and above never
        // are); bytes above the first such one may be marked wrongly, so only the first counts.
        const auto below = [&](uint64_t w, uint64_t n) { return (w - ones * n) & ~w & highs; };
        // XOR turns each byte equal to the wanted character into zero, so "below 1" finds it;
        // control characters are found directly as "below 0x20".
        const uint64_t marks = below(word ^ (ones * '"'), 1) | below(word ^ (ones * '\\'), 1) | below(word, 0x20);
        // A mark sits in the top bit of its byte, so the count of trailing zeros divided by 8 is
        // the byte index. With a quote as third byte the lowest mark is bit 23, and 23 / 8 gives 2
        // plain bytes.
        return marks ? static_cast<size_t>(std::countr_zero(marks)) / 8 : 8;
    }
}

// Whether the n bytes at a and b are the same, compared in place: keys are short, and a
// library call costs more than the compare itself.
inline bool sameBytes(const char* a, const char* b, size_t n) {
    const auto same = [&](size_t at, auto word) {
        decltype(word) other;
        std::memcpy(&word, a + at, sizeof word);
        std::memcpy(&other, b + at, sizeof word);
        return word == other;
    };
    if (n >= 8) {
        // The loop stops before the last full or partial word, and the final compare covers the
        // last 8 bytes, overlapping if needed. For n = 11 it compares bytes 0-7, then 3-10, and
        // never reads past n. The shorter sizes overlap the same way: n = 6 compares 0-3 and 2-5.
        for (size_t i = 0; i + 8 < n; i += 8)
            if (!same(i, uint64_t())) return false;
        return same(n - 8, uint64_t());
    }
    if (n >= 4) return same(0, uint32_t()) && same(n - 4, uint32_t());
    if (n >= 2) return same(0, uint16_t()) && same(n - 2, uint16_t());
    return n == 0 || *a == *b;
}

} // namespace

// Only the pointer and the length are kept, so the text must outlive the parser and every view it
// returns into that text.
Parser::Parser(std::string_view text) : text_(text.data()), end_(text.size()) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos_ = 3; // a byte order mark is not part of the value
}

// Always returns false, so callers can return its result directly. Only the first failure is
// recorded: later calls while unwinding leave its message and position alone. The position comes
// from pos_, which callers therefore move to the offending byte first.
bool Parser::syntaxError(std::string_view what) {
    if (failed_) return false;
    size_t line = 1, column = 1;
    // Lines and columns are counted only here, by rescanning from the start, so successful parsing
    // pays nothing for them. Columns count bytes, so a two-byte UTF-8 character advances the
    // column by 2.
    for (size_t i = 0; i < pos_ && i < end_; ++i) {
        if (text_[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    char where[64];
    std::snprintf(where, sizeof where, " at line %zu, column %zu", line, column);
    error_.assign(what);
    error_ += where;
    failed_ = true;
    return false;
}

// Stores the message as given, without a line and column, and like syntaxError keeps an earlier
// failure.
bool Parser::valueError(std::string message) {
    if (failed_) return false;
    error_ = std::move(message);
    failed_ = true;
    return false;
}

bool Parser::badValue() {
    if (failed_) return false;
    // Moves past blanks so the reported position is that of the offending character, or the end of
    // the text.
    skipSpace();
    return syntaxError(pos_ >= end_ ? "unexpected end of text" : "unexpected character");
}

bool Parser::beginObject() {
    if (peek() != Kind::Object) return syntaxError("expected '{'");
    // Checked before the increment, so depth_ can reach MaxDepth but not pass it; started_ is
    // indexed up to and including MaxDepth.
    if (depth_ >= MaxDepth) return syntaxError("nesting too deep");
    ++pos_;
    // The slot may still hold 1 from an earlier container at the same depth, which would make the
    // first member demand a comma.
    started_[++depth_] = 0;
    return true;
}

bool Parser::beginArray() {
    if (peek() != Kind::Array) return syntaxError("expected '['");
    if (depth_ >= MaxDepth) return syntaxError("nesting too deep");
    ++pos_;
    started_[++depth_] = 0;
    return true;
}

// Returns false both at the closing brace and on an error, so the caller must check for failure
// after the loop. On true, the position is just past the colon and the value has to be read or
// skipped before the next call. A key with escapes is a view of keyBuffer_, which a later escaped
// key overwrites.
bool Parser::nextKey(std::string_view& key, std::string_view expected, bool& matched) {
    matched = false;
    if (failed_) return false;
    skipSpace();
    if (pos_ >= end_) return syntaxError("unexpected end of text in an object");
    if (text_[pos_] == '}') {
        ++pos_;
        --depth_;
        return false;
    }
    // A comma is required before every key but the first. Since '}' was tested before the comma, a
    // trailing comma as in {"a":1,} ends at the key check below and is refused.
    if (started_[depth_]) {
        if (text_[pos_] != ',') return syntaxError("expected ',' or '}'");
        ++pos_;
        skipSpace();
    }
    started_[depth_] = 1;
    if (pos_ >= end_ || text_[pos_] != '"')
        return syntaxError(pos_ >= end_ ? "unexpected end of text in an object" : "expected a key");
    const size_t n = expected.size();
    // Fast path for the key the caller expects next, compared with the raw text, so `expected`
    // must be plain text that needs no escapes. With "id" and the opening quote at 10, the closing
    // quote must be at 13 and pos_ becomes 14. The length test comes first to keep that index
    // inside the text. A key spelled with escapes misses this path and leaves matched false even
    // when it decodes to the same name.
    if (n != 0 && end_ - pos_ > n + 1 && text_[pos_ + 1 + n] == '"' &&
        sameBytes(text_ + pos_ + 1, expected.data(), n)) {
        key = std::string_view(text_ + pos_ + 1, n);
        pos_ += n + 2;
        matched = true;
    } else if (!scanString(key, keyBuffer_)) {
        return false;
    }
    skipSpace();
    if (pos_ >= end_ || text_[pos_] != ':') return syntaxError("expected ':'");
    ++pos_;
    return true;
}

// Like nextKey, false means either the closing bracket or a failure. On true the position is where
// a value should start; whether one is there is left to the call that reads it.
bool Parser::nextElement() {
    if (failed_) return false;
    skipSpace();
    if (pos_ >= end_) return syntaxError("unexpected end of text in an array");
    if (text_[pos_] == ']') {
        ++pos_;
        --depth_;
        return false;
    }
    if (started_[depth_]) {
        if (text_[pos_] != ',') return syntaxError("expected ',' or ']'");
        ++pos_;
        skipSpace();
        // Without this test [1,] would be reported as having another element, and the error would
        // only surface when that value is read.
        if (pos_ < end_ && text_[pos_] == ']') return syntaxError("expected a value");
    }
    started_[depth_] = 1;
    return true;
}

// Expects pos_ on the opening quote. A string without escapes comes back as a view straight into
// the text; one with escapes is decoded into `buffer`, and the view then lasts only until that
// buffer is used again.
bool Parser::scanString(std::string_view& out, std::string& buffer) {
    size_t p = ++pos_; // past the opening quote
    const size_t start = p;
    while (p + 8 <= end_) {
        const size_t plain = plainTextBytes(text_ + p);
        p += plain;
        if (plain < 8) break;
    }
    while (p < end_) {
        const char c = text_[p];
        if (c == '"') {
            out = std::string_view(text_ + start, p - start);
            pos_ = p + 1;
            return true;
        }
        if (c == '\\') break;
        if (static_cast<unsigned char>(c) < 0x20) {
            pos_ = p;
            return syntaxError("control character in a string");
        }
        ++p;
    }
    // Reached at the first backslash, or at the end of the text. The plain part already scanned is
    // copied, and decoding goes on from there.
    buffer.assign(text_ + start, p - start);
    while (p < end_) {
        const char c = text_[p];
        if (c == '"') {
            out = buffer;
            pos_ = p + 1;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            pos_ = p;
            return syntaxError("control character in a string");
        }
        if (c != '\\') {
            buffer += c;
            ++p;
            continue;
        }
        // A backslash as the very last byte has no escape letter to read, so the string counts as
        // unterminated.
        if (p + 1 >= end_) break;
        const char e = text_[p + 1];
        p += 2;
        switch (e) {
        case '"':
            buffer += '"';
            break;
        case '\\':
            buffer += '\\';
            break;
        case '/':
            buffer += '/';
            break;
        case 'b':
            buffer += '\b';
            break;
        case 'f':
            buffer += '\f';
            break;
        case 'n':
            buffer += '\n';
            break;
        case 'r':
            buffer += '\r';
            break;
        case 't':
            buffer += '\t';
            break;
        case 'u': {
            auto hex4 = [&](size_t at, unsigned& v) {
                if (at + 4 > end_) return false;
                v = 0;
                for (size_t i = 0; i < 4; ++i) {
                    const int h = hexValue(text_[at + i]);
                    if (h < 0) return false;
                    v = v * 16 + static_cast<unsigned>(h);
                }
                return true;
            };
            unsigned cp;
            if (!hex4(p, cp)) {
                pos_ = p;
                return syntaxError("bad \\u escape");
            }
            p += 4;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                unsigned low;
                if (p + 1 < end_ && text_[p] == '\\' && text_[p + 1] == 'u' && hex4(p + 2, low) &&
                    low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    p += 6;
                } else {
                    cp = 0xFFFD; // a lone high surrogate
                }
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                cp = 0xFFFD; // a lone low surrogate
            }
            text::appendUtf8(buffer, static_cast<char32_t>(cp));
            break;
        }
        default:
            // Steps back over the two consumed bytes so the error points at the backslash.
            pos_ = p - 2;
            return syntaxError("bad escape in a string");
        }
    }
    pos_ = end_;
    return syntaxError("unterminated string");
}

// Applies the same syntax rules as scanString but writes to no buffer, so views handed out earlier
// stay valid. The two must accept the same strings, or a document could pass when skipped and fail
// when read. Surrogates need no check here because scanString replaces unpaired ones instead of
// failing.
bool Parser::skipString() {
    size_t p = pos_ + 1;
    while (p < end_) {
        if (p + 8 <= end_) {
            const size_t plain = plainTextBytes(text_ + p);
            p += plain;
            // With fewer than 8 plain bytes, p now rests on the special character, which the tests
            // below handle. The last bytes of the text, too few for a word, go through them one at
            // a time.
            if (plain == 8) continue;
        }
        const char c = text_[p];
        if (c == '"') {
            pos_ = p + 1;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            pos_ = p;
            return syntaxError("control character in a string");
        }
        if (c == '\\') {
            if (p + 1 >= end_) break;
            const char e = text_[p + 1];
            if (e == 'u') {
                for (size_t i = 0; i < 4; ++i) {
                    if (p + 2 + i >= end_ || hexValue(text_[p + 2 + i]) < 0) {
                        pos_ = p;
                        return syntaxError("bad \\u escape");
                    }
                }
                p += 6;
                continue;
            }
            if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' &&
                e != 't') {
                pos_ = p;
                return syntaxError("bad escape in a string");
            }
            p += 2;
            continue;
        }
        ++p;
    }
    pos_ = end_;
    return syntaxError("unterminated string");
}

bool Parser::readString(std::string_view& out) {
    if (peek() != Kind::String) return syntaxError("expected a string");
    // Values use a different buffer from keys, so reading a string value does not disturb the key
    // it belongs to.
    return scanString(out, valueBuffer_);
}

// Checks the syntax only and returns the digits as written; conversion and range checks are left
// to the caller. `integral` reflects the spelling, not the value: 1.0 and 1e2 both clear it.
bool Parser::scanNumber(std::string_view& token, bool& integral) {
    const size_t start = pos_;
    size_t p = pos_;
    integral = true;
    if (p < end_ && text_[p] == '-') ++p;
    if (p >= end_ || !isDigit(text_[p])) {
        pos_ = p;
        return syntaxError("bad number");
    }
    // A leading zero stands alone. For 012 the token is "0", and the leftover "12" is refused by
    // whichever call next expects a separator or the end.
    if (text_[p] == '0') {
        ++p;
    } else {
        while (p < end_ && isDigit(text_[p]))
            ++p;
    }
    if (p < end_ && text_[p] == '.') {
        integral = false;
        ++p;
        if (p >= end_ || !isDigit(text_[p])) {
            pos_ = p;
            return syntaxError("bad number");
        }
        while (p < end_ && isDigit(text_[p]))
            ++p;
    }
    if (p < end_ && (text_[p] == 'e' || text_[p] == 'E')) {
        integral = false;
        ++p;
        if (p < end_ && (text_[p] == '+' || text_[p] == '-')) ++p;
        if (p >= end_ || !isDigit(text_[p])) {
            pos_ = p;
            return syntaxError("bad number");
        }
        while (p < end_ && isDigit(text_[p]))
            ++p;
    }
    token = std::string_view(text_ + start, p - start);
    pos_ = p;
    return true;
}

bool Parser::readNumber(std::string_view& token, bool& integral) {
    if (peek() != Kind::Number) return syntaxError("expected a number");
    return scanNumber(token, integral);
}

bool Parser::expectLiteral(std::string_view word) {
    if (end_ - pos_ < word.size() || std::string_view(text_ + pos_, word.size()) != word)
        return syntaxError("bad literal");
    pos_ += word.size();
    return true;
}

bool Parser::readBool(bool& out) {
    const Kind k = peek();
    if (k == Kind::True) {
        // Set before the word is checked, so `out` means something only when the call returns
        // true.
        out = true;
        return expectLiteral("true");
    }
    if (k == Kind::False) {
        out = false;
        return expectLiteral("false");
    }
    return syntaxError("expected a boolean");
}

bool Parser::readNull() {
    if (peek() != Kind::Null) return syntaxError("expected null");
    return expectLiteral("null");
}

// Validates a whole value while discarding it. It calls itself for nested values, and the depth
// limit in beginObject and beginArray bounds that recursion too.
bool Parser::skipValue() {
    std::string_view key;
    switch (peek()) {
    case Kind::Object:
        if (!beginObject()) return false;
        while (true) {
            // Keys are only validated, so a key view held by the caller stays intact.
            skipSpace();
            if (pos_ < end_ && text_[pos_] == '}') {
                ++pos_;
                --depth_;
                return true;
            }
            // Skipping a nested value brings depth_ back to this level, so the flag read here is
            // still this object's own.
            if (started_[depth_]) {
                if (pos_ >= end_ || text_[pos_] != ',')
                    return syntaxError(pos_ >= end_ ? "unexpected end of text in an object"
                                                    : "expected ',' or '}'");
                ++pos_;
                skipSpace();
            }
            started_[depth_] = 1;
            if (pos_ >= end_ || text_[pos_] != '"')
                return syntaxError(pos_ >= end_ ? "unexpected end of text in an object" : "expected a key");
            if (!skipString()) return false;
            skipSpace();
            if (pos_ >= end_ || text_[pos_] != ':') return syntaxError("expected ':'");
            ++pos_;
            if (!skipValue()) return false;
        }
    case Kind::Array:
        if (!beginArray()) return false;
        while (nextElement())
            if (!skipValue()) return false;
        // nextElement also returns false on an error, so only failed_ tells a closed array from a
        // broken one.
        return !failed_;
    case Kind::String:
        return skipString();
    case Kind::Number: {
        bool integral;
        // The token is not needed; `key` merely gives scanNumber somewhere to put it.
        return scanNumber(key, integral);
    }
    case Kind::True:
        return expectLiteral("true");
    case Kind::False:
        return expectLiteral("false");
    case Kind::Null:
        return expectLiteral("null");
    case Kind::Invalid:
        break;
    }
    return badValue();
}

bool Parser::rawValue(std::string_view& out) {
    skipSpace();
    // Taken after the blanks, so the view begins at the value's first byte and ends at its last.
    // Text inside is untouched: escapes stay undecoded and inner spacing is kept.
    const size_t start = pos_;
    if (!skipValue()) return false;
    out = std::string_view(text_ + start, pos_ - start);
    return true;
}

// Call this before reading the value: it gives text without one a clearer message than the readers
// would. It does not consume the value.
bool Parser::beginDocument() {
    if (peek() != Kind::Invalid) return true;
    bool blank = true; // a byte order mark alone is not
    for (size_t i = 0; i < end_ && blank; ++i)
        blank = isBlank(text_[i]);
    return syntaxError(blank ? "empty text" : "expected a value");
}

// Call this after the top-level value. Trailing blanks are fine, but anything else, such as the
// second value in "{} 1", is an error.
bool Parser::finish() {
    if (failed_) return false;
    skipSpace();
    if (pos_ != end_) return syntaxError("unexpected text after the value");
    return true;
}

} // namespace engine::json::detail

namespace engine::json {

Result<void> checkSyntax(std::string_view text) {
    detail::Parser p(text);
    // The chain stops at the first step that fails, and that step's message becomes the result.
    if (!p.beginDocument() || !p.skipValue() || !p.finish()) return fail(p.error());
    return {};
}

} // namespace engine::json
