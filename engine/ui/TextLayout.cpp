/*
 * Turns a string into positioned glyphs, or just into its size. Both ways run breakText(), which
 * parses the rich text, measures each character's advance, splits paragraphs at line breaks, wraps
 * them in breakParagraph() and gives every line its ascent, descent and width. measureText() stops
 * there, while layoutText() goes on to align the lines, walk the baseline down and place and hide
 * glyphs. As both share the same broken text, a measured size agrees with the drawn one.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Absorbs rounding in summed advances, so that text exactly as wide as the rect neither wraps nor
// counts as clipped.
constexpr float kFitTolerance = 1e-3f;

struct Item {
    // Points into the parsed characters of the same BrokenText, which must stay unchanged while
    // the items are in use.
    const RichChar* ch;
    float advance;
};

struct LineSpan {
    int begin, end;      // items [begin, end), without the terminating break
    int terminator = -1; // index of the break item that ends the line, if any
    bool endsParagraph = false;
};

bool isSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t';
}

// Greedy breaking of one paragraph [begin, end) into line spans.
void breakParagraph(const std::vector<Item>& items, int begin, int end, bool wrap, float width,
                    std::vector<LineSpan>& out) {
    int lineStart = begin;
    float pen = 0;
    int lastBreak = -1; // a line may end right before this item
    int k = begin;
    while (k < end) {
        const Item& it = items[k];
        if (isSpace(it.ch->cp)) {
            // A space never starts a new line, even past the width: it hangs at the end of its
            // line, and the next visible character does the wrapping.
            pen += it.advance;
            lastBreak = k + 1;
            ++k;
            continue;
        }
        if (wrap && k > lineStart && isCjk(it.ch->cp) && isCjk(items[k - 1].ch->cp)) lastBreak = k;
        if (wrap && k > lineStart && pen + it.advance > width + kFitTolerance) {
            // Without a break opportunity the word is split before this item. As k is past
            // lineStart here, each line keeps at least one item and the loop moves on even at
            // width 0.
            int at = lastBreak > lineStart ? lastBreak : k;
            out.push_back({lineStart, at, -1, false});
            lineStart = at;
            lastBreak = -1;
            // The items carried over are added up again. With advances of 10 and a width of 45,
            // "ab cd" overflows at d (50); the line ends after the space, c is carried over, and
            // the pen restarts at 10.
            pen = 0;
            for (int q = lineStart; q < k; ++q)
                pen += items[q].advance;
            continue; // re-check item k on the new line
        }
        pen += it.advance;
        ++k;
    }
    // This also runs for an empty paragraph, so a blank line gets a span of its own.
    out.push_back({lineStart, end, -1, true});
}

} // namespace

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

namespace {

struct Metrics {
    float ascent, descent, width, endLineHeight;
};

// The text parsed, broken into lines and each line measured: what both a full layout and a
// measure need. Only the glyph list is left to the full layout.
struct BrokenText {
    RichTextParse parsed;
    std::vector<Item> items;
    std::vector<LineSpan> spans;
    std::vector<Metrics> metrics;
    float width = 0;  // widest line
    float height = 0; // ascent(first) + advances + descent(last)
};

// False for a text with no characters (it measures 0x0).
bool breakText(std::string_view text, const TextSettings& s, float wrapWidth, TextMeasurer& m,
               BrokenText& out) {
    RichStyle base;
    base.color = s.color;
    base.size = s.size;
    base.face = s.face;
    float natural = m.ascent(s.font, s.size, s.face) + m.descent(s.font, s.size, s.face);
    out.parsed = parseRichText(text, base, natural, s.richText);
    const std::vector<RichChar>& chars = out.parsed.chars;
    if (chars.empty()) return false;

    std::vector<Item>& items = out.items;
    items.reserve(chars.size());
    for (const RichChar& c : chars) {
        // A break takes no width and lies outside every span; it is reached through the terminator
        // index.
        float adv = c.cp == U'\n' ? 0 : m.advance(s.font, c.style.size, c.style.face, c.cp);
        items.push_back({&c, adv});
    }

    // Paragraphs at breaks, then lines within them.
    std::vector<LineSpan>& spans = out.spans;
    int n = static_cast<int>(items.size());
    int paraStart = 0;
    // Runs one step past the last item to close the final paragraph, so "a\n" gives two lines, the
    // second one empty.
    for (int k = 0; k <= n; ++k) {
        if (k < n && items[k].ch->cp != U'\n') continue;
        breakParagraph(items, paraStart, k, s.wrap, wrapWidth, spans);
        // Only the last line of a paragraph is ended by the break; the wrapped lines before it
        // keep -1.
        if (k < n) spans.back().terminator = k;
        paraStart = k + 1;
    }

    // Line metrics. Runs of one size and face share their font's ascent and descent.
    float runSize = -1, runAscent = 0, runDescent = 0;
    FontStyle runFace;
    auto extents = [&](const RichStyle& st) {
        if (st.size != runSize || !(st.face == runFace)) {
            runSize = st.size;
            runFace = st.face;
            runAscent = m.ascent(s.font, st.size, st.face);
            runDescent = m.descent(s.font, st.size, st.face);
        }
    };
    out.metrics.reserve(spans.size());
    for (const LineSpan& sp : spans) {
        Metrics mt{0, 0, 0, -1};
        const RichStyle* endStyle = nullptr;
        if (sp.begin == sp.end) {
            // An empty line has no glyphs to give it a height, so it takes the style of its break,
            // or at the end of the text the style in effect there.
            endStyle = sp.terminator >= 0 ? &items[sp.terminator].ch->style : &out.parsed.endStyle;
            extents(*endStyle);
            mt.ascent = runAscent;
            mt.descent = runDescent;
        } else {
            float pen = 0;
            for (int q = sp.begin; q < sp.end; ++q) {
                extents(items[q].ch->style);
                mt.ascent = std::max(mt.ascent, runAscent);
                mt.descent = std::max(mt.descent, runDescent);
                pen += items[q].advance;
                // Updated only at visible characters, so trailing spaces drop out while leading
                // and inner ones count: "ab  " with advances of 10 is 20 wide.
                if (!isSpace(items[q].ch->cp)) mt.width = pen;
            }
            endStyle = sp.terminator >= 0 ? &items[sp.terminator].ch->style : &items[sp.end - 1].ch->style;
        }
        mt.ascent *= s.lineSpacing;
        mt.descent *= s.lineSpacing;
        // An explicit line height is taken as it is, without the line spacing; a negative one
        // means none was set.
        mt.endLineHeight = endStyle->lineHeight;
        out.metrics.push_back(mt);
        out.width = std::max(out.width, mt.width);
    }

    const std::vector<Metrics>& metrics = out.metrics;
    // Two lines with ascent 18 and descent 6 make 18 + (6 + 18) + 6 = 48. layoutText() steps its
    // baselines by the same rule, and the two must stay in step for vertical alignment to hold.
    float total = metrics.front().ascent + metrics.back().descent;
    for (size_t k = 0; k + 1 < metrics.size(); ++k)
        total += metrics[k].endLineHeight >= 0 ? metrics[k].endLineHeight
                                               : metrics[k].descent + metrics[k + 1].ascent;
    out.height = total;
    return true;
}

float wrapWidthOf(const TextSettings& s, float width) {
    return s.wrap ? width : std::numeric_limits<float>::infinity();
}

} // namespace

TextLayoutResult layoutText(std::string_view text, const TextSettings& s, const Rect& rect, TextMeasurer& m) {
    TextLayoutResult out;
    BrokenText broken;
    // A text with no characters returns no lines and a zero size; past this point there is at
    // least one line, so front() is valid.
    if (!breakText(text, s, wrapWidthOf(s, rect.w), m, broken)) return out;
    const std::vector<Item>& items = broken.items;
    const std::vector<LineSpan>& spans = broken.spans;
    const std::vector<Metrics>& metrics = broken.metrics;
    const float total = broken.height;
    out.height = total;
    out.width = broken.width;
    out.glyphs.reserve(items.size());
    out.lines.reserve(spans.size());

    int vertical = s.alignment & text_align::VerticalMask;
    int horizontal = s.alignment & text_align::HorizontalMask;
    // y points up, so moving down subtracts. A 48 high text centred in a rect 100 high starts (100
    // - 48) / 2 = 26 below the top; one taller than the rect sticks out evenly at both ends.
    float top = rect.yMax();
    if (vertical == text_align::Middle)
        top -= (rect.h - total) / 2;
    else if (vertical == text_align::Bottom)
        top -= rect.h - total;

    float baseline = top - metrics.front().ascent;
    for (size_t li = 0; li < spans.size(); ++li) {
        const LineSpan& sp = spans[li];
        const Metrics& mt = metrics[li];
        if (li > 0) {
            const Metrics& prev = metrics[li - 1];
            baseline -= prev.endLineHeight >= 0 ? prev.endLineHeight : prev.descent + mt.ascent;
        }
        LaidLine line;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        line.width = mt.width;
        line.ascent = mt.ascent;
        line.descent = mt.descent;
        line.baseline = baseline;
        float x = rect.x;
        float extraPerSpace = 0;
        // On a line of spaces only this stays before the first item, so no gap is counted or
        // stretched.
        int lastInk = sp.begin - 1;
        for (int q = sp.begin; q < sp.end; ++q)
            if (!isSpace(items[q].ch->cp)) lastInk = q;
        if (horizontal == text_align::Center)
            x += (rect.w - mt.width) / 2;
        else if (horizontal == text_align::Right)
            x += rect.w - mt.width;
        else if (horizontal == text_align::Justified && !sp.endsParagraph) {
            // Only spaces before the last visible character share the free width: 20 units left
            // over and 2 gaps add 10 to each. The last line of a paragraph stays left-aligned.
            int gaps = 0;
            for (int q = sp.begin; q < lastInk; ++q)
                if (isSpace(items[q].ch->cp)) ++gaps;
            if (gaps > 0 && rect.w > mt.width) extraPerSpace = (rect.w - mt.width) / gaps;
        }

        // A line that sticks out at the top or bottom is hidden whole, not cut. Its glyphs are
        // still emitted, so line and glyph counts do not depend on truncation.
        bool lineHidden =
            s.overflow == TextOverflow::Truncate && (baseline - mt.descent < rect.y - kFitTolerance ||
                                                     baseline + mt.ascent > rect.yMax() + kFitTolerance);
        for (int q = sp.begin; q < sp.end; ++q) {
            const RichChar& c = *items[q].ch;
            LaidGlyph g;
            g.cp = c.cp;
            // The offset raises this glyph alone; the line's baseline and extents ignore it.
            g.position = {x, baseline + c.style.voffset};
            g.advance = items[q].advance;
            g.size = c.style.size;
            g.face = c.style.face;
            g.color = c.style.color;
            g.line = static_cast<int>(li);
            bool counted = s.maxVisibleCharacters < 0 || c.visibleIndex < s.maxVisibleCharacters;
            bool clippedX = s.overflow == TextOverflow::Truncate &&
                            (x < rect.x - kFitTolerance || x + g.advance > rect.xMax() + kFitTolerance);
            g.visible = counted && !lineHidden && !clippedX;
            out.glyphs.push_back(g);
            x += g.advance;
            if (q < lastInk && isSpace(c.cp)) x += extraPerSpace;
        }
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        out.lines.push_back(line);
    }
    return out;
}

TextSize measureText(std::string_view text, const TextSettings& s, float width, TextMeasurer& m) {
    BrokenText broken;
    if (!breakText(text, s, wrapWidthOf(s, width), m, broken)) return {};
    return {broken.width, broken.height};
}

float textPreferredWidth(std::string_view text, const TextSettings& s, TextMeasurer& m) {
    TextSettings unwrapped = s;
    // With wrapping off the width passed below is replaced by infinity, so the 0 has no effect.
    unwrapped.wrap = false;
    return measureText(text, unwrapped, 0, m).width;
}

float textPreferredHeight(std::string_view text, const TextSettings& s, float width, TextMeasurer& m) {
    return measureText(text, s, width, m).height;
}

} // namespace engine
