// Token output for the record writer.
#include "engine/json/JsonWriter.h"

#include "engine/base/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine::json::detail {

namespace {

// Length of a valid UTF-8 sequence starting at s[i], or 0 when it is malformed.
size_t validUtf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n;
    unsigned cp;
    // Lead bytes 0xC0 and 0xC1 are refused because they could only start an overlong form of
    // ASCII, which is why the two-byte case needs no range check below.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms, surrogates and values above U+10FFFF. For E2 82 AC the code point
    // grows 0x2, 0x82, 0x20AC and passes; E0 80 80 gives 0 and is refused.
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return n;
}

constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}();

// Length of the run from `from` of bytes that go out as they are (printable ASCII other
// than '"' and '\\'), eight at a time.
size_t plainRun(std::string_view s, size_t from) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    size_t i = from;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        // A byte equal to the wanted character becomes zero here, and (x - ones) & ~x then raises
        // the top bit of a zero byte.
        const uint64_t quote = w ^ (ones * '"'), slash = w ^ (ones * '\\');
        // Any byte below 0x20, equal to '"' or '\\', or 0x80 and above stops the fast scan.
        const uint64_t special =
            ((w - ones * 0x20) & ~w) | ((quote - ones) & ~quote) | ((slash - ones) & ~slash) | w;
        // A borrow can flag extra bytes only above a true hit, so the test is right about the word
        // as a whole but not about the place. The byte loop below finds the place and covers a
        // tail under eight bytes.
        if (special & highs) break;
    }
    while (i < s.size() && kPlain[static_cast<unsigned char>(s[i])])
        ++i;
    return i - from;
}

} // namespace

void Writer::newline() {
    // Needs indent_ >= 0, which the callers check, as the cast would turn a negative value into a
    // huge count.
    out_ += '\n';
    out_.append(open_.size() * static_cast<size_t>(indent_), ' ');
}

// Writes the separator due before a key or value. For {"a":1,"b":2}, key a finds the flag 0 and
// sets it, the value 1 only clears afterKey_, and key b finds the flag 1 and adds the comma.
void Writer::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (open_.empty()) return;
    if (open_.back()) out_ += ',';
    open_.back() = 1;
    if (indent_ >= 0) newline();
}

void Writer::close(char c) {
    const bool hadMembers = open_.back();
    // Popped before the line break so that the bracket lines up with the parent level; an empty
    // container stays on one line. A matching begin call must have pushed the entry.
    open_.pop_back();
    if (indent_ >= 0 && hadMembers) newline();
    out_ += c;
}

void Writer::key(std::string_view name) {
    beforeValue();
    appendEscaped(name);
    out_ += indent_ >= 0 ? ": " : ":";
    afterKey_ = true;
}

void Writer::integer(int64_t v) {
    beforeValue();
    // The longest int64_t text has 20 characters, sign included, and to_chars adds no terminator.
    char buf[24];
    out_.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
}

void Writer::unsignedInteger(uint64_t v) {
    beforeValue();
    char buf[24];
    out_.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
}

void Writer::number(float v) {
    beforeValue();
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    char buf[32];
    out_.append(buf, static_cast<size_t>(number::shortestJson(v, buf)));
}

void Writer::number(double v) {
    beforeValue();
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    char buf[32];
    out_.append(buf, static_cast<size_t>(number::shortestJson(v, buf)));
}

void Writer::string(std::string_view v) {
    beforeValue();
    appendEscaped(v);
}

void Writer::raw(std::string_view json) {
    beforeValue();
    if (indent_ < 0) {
        out_ += json;
        return;
    }
    // Valid JSON strings hold no raw line break, so the added blanks fall only between tokens.
    // Blanks already in the text are kept.
    for (char c : json) {
        out_ += c;
        if (c == '\n') out_.append(open_.size() * static_cast<size_t>(indent_), ' ');
    }
}

void Writer::appendEscaped(std::string_view v) {
    static constexpr char hex[] = "0123456789abcdef";
    size_t i = plainRun(v, 0);
    if (i == v.size()) { // the usual text: nothing to escape
        out_ += '"';
        out_ += v;
        out_ += '"';
        return;
    }
    out_ += '"';
    size_t run = 0; // start of the pending run of bytes copied as they are
    while (i < v.size()) {
        i += plainRun(v, i);
        if (i == v.size()) break;
        const unsigned char c = static_cast<unsigned char>(v[i]);
        // A valid multi-byte sequence stays in the pending run and is copied unchanged with it.
        if (c >= 0x80) {
            const size_t n = validUtf8Length(v, i);
            if (n) {
                i += n;
                continue;
            }
        }
        // Bytes from run up to i are still unwritten, so they must go out before the escape. With
        // a, line feed, b: "a" is flushed, \n is written, run becomes 2, and "b" goes out after
        // the loop.
        out_.append(v.data() + run, i - run);
        switch (c) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '\b':
            out_ += "\\b";
            break;
        case '\f':
            out_ += "\\f";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\r':
            out_ += "\\r";
            break;
        case '\t':
            out_ += "\\t";
            break;
        default:
            if (c < 0x20) {
                out_ += "\\u00";
                out_ += hex[c >> 4];
                out_ += hex[c & 0xF];
            } else {
                out_ += "\xEF\xBF\xBD"; // malformed UTF-8 byte
            }
        }
        // Just one byte is consumed, so a malformed sequence yields one replacement character per
        // bad byte.
        run = ++i;
    }
    out_.append(v.data() + run, v.size() - run);
    out_ += '"';
}

} // namespace engine::json::detail
