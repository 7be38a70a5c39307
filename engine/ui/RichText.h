#pragma once
// Rich-text tag parsing: turns markup into a flat list of styled code points. A tag runs
// from '<' to the next '>'; when another '<' or the end comes first, the '<' is literal.
// Unknown or malformed tags stay literal; a closing tag with nothing open is dropped.
// Each kind keeps its own stack, so </color> restores the colour before the last <color>.
//
// Relative values: size "N%" and "Nem" are of the base size, "+N"/"-N" add to it;
// line-height "N%" is of the natural line height at the base size, "Nem" of the base
// size; voffset "Nem" and "N%" are of the base size.
#include "engine/base/Math.h"
#include "engine/ui/TextMeasurer.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct RichStyle {
    Color color;
    float size = 14;
    FontStyle face;
    float voffset = 0;
    float lineHeight = -1; // baseline-to-baseline override; < 0 = natural
};

struct RichChar {
    char32_t cp = 0; // '\n' marks a line break (from "\n" or <br>)
    RichStyle style;
    int visibleIndex = -1; // position among the counted code points (tags removed); -1 = not counted
};

struct RichTextParse {
    std::vector<RichChar> chars;
    RichStyle endStyle; // the state after the last character, for a trailing empty line
    int countedChars = 0;
};

// With `richText` off, every character is literal. '\r' is dropped.
RichTextParse parseRichText(std::string_view utf8, const RichStyle& base, float naturalLineHeight,
                            bool richText = true);

// "#RGB", "#RRGGBB", "#RRGGBBAA" or one of the colour names.
std::optional<Color> parseTagColor(std::string_view value);

} // namespace engine
