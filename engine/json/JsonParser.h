#pragma once
// A single-pass pull parser over JSON text (RFC 8259): the record reader asks for the next
// key or element and reads values straight into members, with no tree in between.
// Every call returns false once an error is recorded; nothing throws.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine::json::detail {

enum class Kind { Object, Array, String, Number, True, False, Null, Invalid };

class Parser {
  public:
    static constexpr int MaxDepth = 512;

    explicit Parser(std::string_view text);

    // Kind of the next value (skips white space); Invalid at the end of the text or at a
    // character that cannot start a value.
    Kind peek() {
        if (failed_) return Kind::Invalid;
        skipSpace();
        return pos_ < end_ ? kindAt(text_[pos_]) : Kind::Invalid;
    }

    // Objects: beginObject, then nextKey until it returns false (the '}' is consumed; check
    // failed() to tell the end from an error).
    bool beginObject();
    bool nextKey(std::string_view& key) {
        bool matched;
        return nextKey(key, {}, matched);
    }
    // As nextKey, with the key the caller expects next: `matched` tells whether the key is
    // exactly `expected` as written (which must hold no '"', '\\' or control character),
    // so that it is neither scanned as a string nor looked up again.
    bool nextKey(std::string_view& key, std::string_view expected, bool& matched);
    // Arrays: beginArray, then nextElement until false.
    bool beginArray();
    bool nextElement();

    // Reads a string value; the view points into the text or, when it had escapes, into a
    // buffer that the next call replaces.
    bool readString(std::string_view& out);
    // Number token as written; `integral` is true when it has no fraction or exponent.
    bool readNumber(std::string_view& token, bool& integral);
    bool readBool(bool& out);
    bool readNull();
    bool skipValue();
    // Skips a value and gives its exact text.
    bool rawValue(std::string_view& out);
    // Before the top-level value: one must start here (an empty text and a stray character
    // are told apart).
    bool beginDocument();
    // After the top-level value: only white space may follow.
    bool finish();

    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // Records an error at the current place (syntax) or without a place (type errors,
    // whose place is the path the reader adds).
    bool syntaxError(std::string_view what);
    bool valueError(std::string message);
    // Reports what stands where a value should start (the end of the text, a stray character).
    bool badValue();

  private:
    static Kind kindAt(char c) {
        switch (c) {
        case '{':
            return Kind::Object;
        case '[':
            return Kind::Array;
        case '"':
            return Kind::String;
        case 't':
            return Kind::True;
        case 'f':
            return Kind::False;
        case 'n':
            return Kind::Null;
        case '-':
            return Kind::Number;
        default:
            return c >= '0' && c <= '9' ? Kind::Number : Kind::Invalid;
        }
    }
    void skipSpace() {
        // A local position, as the text's bytes could otherwise alias it.
        size_t p = pos_;
        while (p < end_ && isBlank(text_[p])) {
            if (text_[p++] != '\n') continue;
            // A line's indentation: its blanks a word at a time.
            while (end_ - p >= 8 && std::endian::native == std::endian::little) {
                uint64_t word;
                std::memcpy(&word, text_ + p, 8);
                const uint64_t others = word ^ 0x2020202020202020u;
                p += others == 0 ? 8 : static_cast<size_t>(std::countr_zero(others)) / 8;
                if (others != 0) break;
            }
        }
        pos_ = p;
    }
    static bool isBlank(char c) {
        // One compare tells most characters (those above the blank) apart.
        return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\n' || c == '\r' || c == '\t');
    }
    bool scanString(std::string_view& out, std::string& buffer);
    bool skipString();
    bool scanNumber(std::string_view& token, bool& integral);
    bool expectLiteral(std::string_view word);

    const char* text_;
    size_t pos_ = 0;
    size_t end_;
    int depth_ = 0;
    bool failed_ = false;
    // One flag per open container: has it had a member yet (for the ',' rule).
    unsigned char started_[MaxDepth + 1] = {};
    std::string error_;
    std::string keyBuffer_;
    std::string valueBuffer_;
};

} // namespace engine::json::detail
