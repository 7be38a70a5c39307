#pragma once
// Text layout: rich-text parsing, line breaking, line heights, alignment, truncation and
// the visible-character count, producing positioned glyphs. The renderer draws exactly
// these glyphs, so what is measured is what is drawn.
//
// Lines break at "\n" and <br>; with wrapping on also greedily after spaces (trailing
// spaces never count toward a line's width) and between two CJK characters; a word wider
// than the line breaks between characters. Each line's ascent and descent are the largest
// over its glyphs, times the line spacing; the advance to the next line is
// descent(k) + ascent(k+1), or the line-height in effect at the end of line k.
#include "engine/base/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Alignment is one horizontal flag plus one vertical flag (513 = middle-left).
namespace text_align {
constexpr int Left = 1, Center = 2, Right = 4, Justified = 8;
constexpr int Top = 256, Middle = 512, Bottom = 1024;
constexpr int HorizontalMask = 0xFF, VerticalMask = 0xFF00;
} // namespace text_align

enum class TextOverflow { Overflow, Truncate };

struct TextSettings {
    std::string font;
    float size = 14;
    Color color;
    FontStyle face;
    int alignment = text_align::Left | text_align::Top;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1;
    bool richText = true;
    int maxVisibleCharacters = -1; // -1 = all
};

struct LaidGlyph {
    char32_t cp = 0;
    Vec2 position; // pen position on the (voffset-raised) baseline, in the rect's space
    float advance = 0;
    float size = 0;
    FontStyle face;
    Color color;
    bool visible = true; // false beyond the visible count or on a truncated line
    int line = 0;
};

struct LaidLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0; // without trailing spaces
    float ascent = 0, descent = 0;
    float baseline = 0; // y in the rect's space
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    float width = 0;  // widest line
    float height = 0; // ascent(first) + advances + descent(last)
    int lineCount() const { return static_cast<int>(lines.size()); }
};

// Lays `text` out in `rect` (own space, y up). With wrapping on, lines wrap at rect.w.
TextLayoutResult layoutText(std::string_view text, const TextSettings& s, const Rect& rect, TextMeasurer& m);

struct TextSize {
    float width = 0;  // widest line
    float height = 0; // as TextLayoutResult::height
};

// The size layoutText gives the text wrapped at `width` (unwrapped when wrapping is off),
// without placing its glyphs: for sizing, which asks often and draws nothing.
TextSize measureText(std::string_view text, const TextSettings& s, float width, TextMeasurer& m);

// The widest line with wrapping off.
float textPreferredWidth(std::string_view text, const TextSettings& s, TextMeasurer& m);
// The total height wrapped at `width` (unwrapped when wrapping is off).
float textPreferredHeight(std::string_view text, const TextSettings& s, float width, TextMeasurer& m);

bool isCjk(char32_t cp);

} // namespace engine
