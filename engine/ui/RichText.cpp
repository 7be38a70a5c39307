/*
 * Scans UTF-8 text once and emits one styled character per code point, each holding a full copy of
 * the style in force. The scan loop hands the text between angle brackets to the parser, which
 * either consumes it as a tag or refuses it, in which case the bracket goes out as an ordinary
 * character. Open tags live on per-kind stacks as raw value strings, and the current style is
 * rebuilt from the base whenever a stack changes. Values are checked before they are pushed, and
 * the rebuild relies on that by parsing them again without testing the result.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/Utf8.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A whole-string decimal number; empty when anything else is in it.
std::optional<float> parseNumber(std::string_view v) {
    if (v.empty()) return std::nullopt;
    std::string s(v);
    char* end = nullptr;
    float f = std::strtof(s.c_str(), &end);
    // The end test refuses trailing text such as "12px". The finite test refuses "inf", "nan" and
    // numbers too large for a float, so none of them reach the layout sizes.
    if (end != s.c_str() + s.size() || !std::isfinite(f)) return std::nullopt;
    return f;
}

enum class Unit { Plain, Percent, Em };

struct Measure {
    float value;
    Unit unit;
    bool relative; // leading + or -
};

// The unit suffix is stripped first, then the sign is noted, and the number is parsed with its
// sign still on. "+10%" gives value 10, Percent, relative; "-4" gives -4, Plain, relative. A bare
// "%" or "em" is too short to count as a suffix and then fails as a number.
std::optional<Measure> parseMeasure(std::string_view v) {
    Measure m{0, Unit::Plain, false};
    if (v.size() > 1 && v.back() == '%') {
        m.unit = Unit::Percent;
        v.remove_suffix(1);
    } else if (v.size() > 2 && lower(v.substr(v.size() - 2)) == "em") {
        m.unit = Unit::Em;
        v.remove_suffix(2);
    }
    m.relative = !v.empty() && (v.front() == '+' || v.front() == '-');
    auto n = parseNumber(v);
    if (!n) return std::nullopt;
    m.value = *n;
    return m;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum Kind { KColor, KSize, KLineHeight, KBold, KItalic, KVOffset, KCount };

std::optional<Kind> kindOf(std::string_view name) {
    std::string n = lower(name);
    if (n == "color") return KColor;
    if (n == "size") return KSize;
    if (n == "line-height") return KLineHeight;
    if (n == "b") return KBold;
    if (n == "i") return KItalic;
    if (n == "voffset") return KVOffset;
    return std::nullopt;
}

// Between calls, current_ equals base_ with the top entry of each non-empty stack applied, so a
// change to a stack must be followed by recompute().
class Parser {
  public:
    Parser(const RichStyle& base, float natural) : base_(base), natural_(natural), current_(base) {}

    // Applies one tag's inner text; false when it is not a valid tag (then it is literal).
    bool apply(std::string_view tag, RichTextParse& out) {
        if (tag.empty()) return false;
        if (tag.front() == '/') {
            auto kind = kindOf(tag.substr(1));
            if (!kind) return false;
            // A closing tag pops only its own kind, so tags need not nest: after "<b><i></b>" the
            // text is still italic. With nothing open it changes no style but still counts as
            // consumed.
            if (!stacks_[*kind].empty()) {
                stacks_[*kind].pop_back();
                recompute();
            }
            return true;
        }
        auto eq = tag.find('=');
        std::string_view name = tag.substr(0, eq);
        std::optional<std::string_view> value;
        if (eq != std::string_view::npos) value = unquote(tag.substr(eq + 1));
        if (lower(name) == "br" && !value) {
            // The break takes index -1 and leaves countedChars alone, unlike a '\n' in the text
            // itself, which goes through the normal path and is counted.
            out.chars.push_back({U'\n', current_, -1});
            return true;
        }
        auto kind = kindOf(name);
        if (!kind) return false;
        switch (*kind) {
        case KBold:
        case KItalic:
            if (value) return false;
            break;
        case KColor: {
            if (!value) return false;
            auto c = parseTagColor(*value);
            if (!c) return false;
            break;
        }
        case KSize:
        case KLineHeight:
        case KVOffset:
            if (!value || !parseMeasure(*value)) return false;
            break;
        case KCount:
            return false;
        }
        // The value is a view into the source text, so the stack keeps its own copy. Bold and
        // italic push an empty string, since only the depth of their stacks matters.
        stacks_[*kind].push_back(std::string(value.value_or("")));
        recompute();
        return true;
    }

    const RichStyle& current() const { return current_; }

  private:
    // The style is the base with the top of every stack applied.
    void recompute() {
        RichStyle s = base_;
        if (!stacks_[KColor].empty()) {
            Color c = *parseTagColor(stacks_[KColor].back());
            // Alpha multiplies with the base instead of replacing it, so a faded base stays faded:
            // a tag alpha of 0.5 over a base alpha of 0.5 gives 0.25.
            s.color = {c.r, c.g, c.b, c.a * base_.color.a};
        }
        if (!stacks_[KSize].empty()) {
            Measure m = *parseMeasure(stacks_[KSize].back());
            // Sizes are worked out from the base, not the enclosing tag, so nested sizes do not
            // compound. With a base of 20, "150%" and "1.5em" give 30, "+4" gives 24 and "18"
            // gives 18. The sign matters only for plain numbers: "+50%" is 10, the same as "50%".
            // A result below zero, such as "-30" here, becomes 0.
            float v = m.unit == Unit::Percent ? base_.size * m.value / 100
                      : m.unit == Unit::Em    ? base_.size * m.value
                      : m.relative            ? base_.size + m.value
                                              : m.value;
            s.size = v < 0 ? 0 : v;
        }
        if (!stacks_[KLineHeight].empty()) {
            Measure m = *parseMeasure(stacks_[KLineHeight].back());
            s.lineHeight = m.unit == Unit::Percent ? natural_ * m.value / 100
                           : m.unit == Unit::Em    ? base_.size * m.value
                                                   : m.value;
        }
        if (!stacks_[KVOffset].empty()) {
            Measure m = *parseMeasure(stacks_[KVOffset].back());
            s.voffset = m.unit == Unit::Percent ? base_.size * m.value / 100
                        : m.unit == Unit::Em    ? base_.size * m.value
                                                : m.value;
        }
        // Tags can add bold or italic but cannot take away what the base face already has.
        s.face.bold = base_.face.bold || !stacks_[KBold].empty();
        s.face.italic = base_.face.italic || !stacks_[KItalic].empty();
        current_ = s;
    }

    RichStyle base_;
    float natural_;
    RichStyle current_;
    std::vector<std::string> stacks_[KCount];
};

} // namespace

std::optional<Color> parseTagColor(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        std::string_view h = v.substr(1);
        if (h.size() != 3 && h.size() != 6 && h.size() != 8) return std::nullopt;
        int d[8];
        for (size_t i = 0; i < h.size(); ++i)
            if ((d[i] = hexDigit(h[i])) < 0) return std::nullopt;
        // Multiplying by 17 doubles a hex digit: A is 10, and 10 * 17 = 170 = AA. So "#FA0" equals
        // "#FFAA00".
        if (h.size() == 3) return Color::rgba8(d[0] * 17, d[1] * 17, d[2] * 17);
        int a = h.size() == 8 ? d[6] * 16 + d[7] : 255;
        return Color::rgba8(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], a);
    }
    struct Named {
        const char* name;
        int r, g, b;
    };
    static const Named names[] = {{"black", 0, 0, 0},       {"blue", 0, 0, 255},      {"green", 0, 255, 0},
                                  {"orange", 255, 128, 0},  {"purple", 160, 32, 240}, {"red", 255, 0, 0},
                                  {"white", 255, 255, 255}, {"yellow", 255, 255, 0}};
    std::string n = lower(v);
    for (const auto& c : names)
        if (n == c.name) return Color::rgba8(c.r, c.g, c.b);
    return std::nullopt;
}

RichTextParse parseRichText(std::string_view s, const RichStyle& base, float naturalLineHeight,
                            bool richText) {
    RichTextParse out;
    out.chars.reserve(s.size()); // at most one character per byte
    Parser parser(base, naturalLineHeight);
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '\r') {
            ++i;
            continue;
        }
        if (richText && c == '<') {
            // Stopping at either bracket keeps a stray '<' from swallowing a later tag: in "a < b
            // <b>" the search from the first '<' meets the second one, so the first is literal and
            // "<b>" is still read as a tag.
            size_t j = s.find_first_of("<>", i + 1);
            if (j != std::string_view::npos && s[j] == '>' && parser.apply(s.substr(i + 1, j - i - 1), out)) {
                i = j + 1;
                continue;
            }
        }
        char32_t cp = utf8::next(s, i);
        out.chars.push_back({cp, parser.current(), out.countedChars++});
    }
    out.endStyle = parser.current();
    return out;
}

} // namespace engine
