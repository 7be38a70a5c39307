#pragma once
// Glyph metrics for text layout, behind an interface so that layout numbers are exact in
// tests (FixedAdvanceMeasurer) and real on screen (the renderer's font library).
#include <string_view>

namespace engine {

struct FontStyle {
    bool bold = false;
    bool italic = false;
    friend bool operator==(FontStyle, FontStyle) = default;
};

class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Horizontal advance of one code point. A glyph no font in the chain has advances by
    // the font's space width.
    virtual float advance(std::string_view font, float size, FontStyle style, char32_t cp) = 0;
    // Distances above and below the baseline, both positive.
    virtual float ascent(std::string_view font, float size, FontStyle style) = 0;
    virtual float descent(std::string_view font, float size, FontStyle style) = 0;
};

// Every glyph advances size/2, ascent 0.9·size, descent 0.3·size (at size 20: 10, 18, 6).
class FixedAdvanceMeasurer final : public TextMeasurer {
  public:
    float advance(std::string_view, float size, FontStyle, char32_t) override { return size * 0.5f; }
    float ascent(std::string_view, float size, FontStyle) override { return size * 0.9f; }
    float descent(std::string_view, float size, FontStyle) override { return size * 0.3f; }
};

} // namespace engine
