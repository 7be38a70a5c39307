#pragma once
// Text drawn in its rect: the plain text element (Text) and the rich text element
// (RichText) share this one implementation and differ only in type, so code can look for
// either. Layout is cached per content and rect size; what is measured is what is drawn.
// As a layout reporter: min 0, preferred width the widest unwrapped line, preferred height
// the height wrapped at the current width.
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutParticipant.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace engine {

class TextElement : public Graphic, public LayoutReporter {
  public:
    TextElement() { color_ = Color{0, 0, 0, 1}; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& font() const { return font_; }
    void setFont(std::string font);
    float fontSize() const { return size_; }
    void setFontSize(float size);
    // Bit 0 bold, bit 1 italic.
    int fontStyle() const { return fontStyle_; }
    void setFontStyle(int style);
    // A horizontal flag (1 left, 2 centre, 4 right, 8 justified) plus a vertical one
    // (256 top, 512 middle, 1024 bottom).
    int alignment() const { return alignment_; }
    void setAlignment(int a);
    bool wrap() const { return wrap_; }
    void setWrap(bool on);
    TextOverflow overflow() const { return overflow_; }
    void setOverflow(TextOverflow o);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s);
    // Above 0 and below the font size: a text that does not fit its rect (too tall, or a
    // word wider than a line) is laid out at the largest whole size down to this one that
    // fits; the preferred sizes keep the font size.
    float fontSizeMin() const { return sizeMin_; }
    void setFontSizeMin(float size);
    bool richText() const { return richText_; }
    void setRichText(bool on);
    // −1 = all; code points counted after tags are removed.
    int maxVisibleCharacters() const { return maxVisible_; }
    void setMaxVisibleCharacters(int n);

    TextSettings settings() const;
    // Laid out in the current rect.
    const TextLayoutResult& layout();
    // Lines of the last layout (the current rect).
    int lineCount() { return layout().lineCount(); }
    float preferredWidth();
    float preferredHeight();
    void reportLayout(LayoutReport& r) override;

    template <class V> void fields(V& v) {
        Graphic::fields(v);
        v("text", text_);
        v("font", font_);
        v("fontSize", size_);
        v("fontStyle", fontStyle_);
        v("alignment", alignment_);
        v("wrap", wrap_);
        v("overflow", overflow_);
        v("lineSpacing", lineSpacing_);
        v("fontSizeMin", sizeMin_);
        v("richText", richText_);
        v("maxVisibleCharacters", maxVisible_);
    }

  private:
    void changed();
    // Whether a layout at these settings stays inside the rect.
    bool fits(const TextLayoutResult& laid, const TextSettings& s, const Rect& r);
    TextMeasurer& measurer() const;

    std::string text_;
    std::string font_;
    float size_ = 14;
    float sizeMin_ = 0;
    int fontStyle_ = 0;
    int alignment_ = text_align::Left | text_align::Top;
    bool wrap_ = true;
    TextOverflow overflow_ = TextOverflow::Overflow;
    float lineSpacing_ = 1;
    bool richText_ = true;
    int maxVisible_ = -1;

    // Caches, keyed on everything they depend on.
    struct Key {
        std::string text;
        TextSettings s;
        Vec2 size;
        const TextMeasurer* m = nullptr;
    };
    // Whether `k` was made from the current content at `size` (`sizing`: colour and visible
    // count aside, as the preferred sizes do not depend on them).
    bool holds(const Key& k, Vec2 size, bool sizing) const;
    Key sizingKey(Vec2 size) const;
    FontStyle face() const { return FontStyle{(fontStyle_ & 1) != 0, (fontStyle_ & 2) != 0}; }
    Key layoutKey_, widthKey_, heightKey_;
    bool layoutValid_ = false, widthValid_ = false, heightValid_ = false;
    TextLayoutResult layout_;
    float prefWidth_ = 0, prefHeight_ = 0;
    float unwrappedHeight_ = 0; // measured with prefWidth_
};

class Text : public TextElement {};
class RichText : public TextElement {};

} // namespace engine
