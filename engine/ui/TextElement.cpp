/*
 * Caches a text's glyph layout and its preferred sizes, and remakes them only when asked. Setters
 * store a value and mark the layout, but leave the cached results in place; layout(),
 * preferredWidth() and preferredHeight() each compare a stored key with the current content
 * through holds() and measure again on a difference. preferredWidth() also records the unwrapped
 * height, which preferredHeight() reuses when no line has to break. The measurer comes from the
 * engine's UI system, or from a fixed-advance one where there is none.
 */
#include "engine/ui/TextElement.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

// Field by field against the current content: making a key only to compare it would copy the
// text on every ask, and layout asks many times a pass.
bool TextElement::holds(const Key& k, Vec2 size, bool sizing) const {
    const TextSettings& s = k.s;
    // The measurer is compared by address, so results made with the fallback are dropped once a UI
    // system supplies another one.
    return k.m == &measurer() && k.size == size && k.text == text_ && s.font == font_ && s.size == size_ &&
           s.face == face() && s.alignment == alignment_ && s.wrap == wrap_ && s.overflow == overflow_ &&
           s.lineSpacing == lineSpacing_ && s.richText == richText_ &&
           (sizing || (s.color == color_ && s.maxVisibleCharacters == maxVisible_));
}

void TextElement::changed() {
    markLayout();
}

namespace {
template <class T> bool assign(T& member, T value) {
    // Setting an equal value reports no change, so code may set the same text every frame without
    // marking the layout.
    if (member == value) return false;
    member = value;
    return true;
}
} // namespace

void TextElement::setText(std::string text) {
    if (assign(text_, std::move(text))) changed();
}
void TextElement::setFont(std::string font) {
    if (assign(font_, std::move(font))) changed();
}
void TextElement::setFontSize(float size) {
    if (assign(size_, size)) changed();
}
void TextElement::setFontStyle(int style) {
    if (assign(fontStyle_, style)) changed();
}
void TextElement::setAlignment(int a) {
    if (assign(alignment_, a)) changed();
}
void TextElement::setWrap(bool on) {
    if (assign(wrap_, on)) changed();
}
void TextElement::setOverflow(TextOverflow o) {
    if (assign(overflow_, o)) changed();
}
void TextElement::setLineSpacing(float s) {
    if (assign(lineSpacing_, s)) changed();
}
void TextElement::setFontSizeMin(float size) {
    if (assign(sizeMin_, size)) changed();
}
void TextElement::setRichText(bool on) {
    if (assign(richText_, on)) changed();
}
// The visible count changes no size, so it marks nothing.
void TextElement::setMaxVisibleCharacters(int n) {
    // It is part of the layout key, though, so the next layout() works out the glyphs' visibility
    // again.
    maxVisible_ = n;
}

TextSettings TextElement::settings() const {
    TextSettings s;
    s.font = font_;
    s.size = size_;
    s.color = color_;
    s.face = face();
    s.alignment = alignment_;
    s.wrap = wrap_;
    s.overflow = overflow_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.maxVisibleCharacters = maxVisible_;
    return s;
}

TextMeasurer& TextElement::measurer() const {
    if (UiSystem* ui = UiSystem::of(object().engine())) return ui->measurer();
    static FixedAdvanceMeasurer fallback;
    return fallback;
}

const TextLayoutResult& TextElement::layout() {
    Rect r = ownRectOf(object());
    if (!layoutValid_ || !holds(layoutKey_, r.size(), false)) {
        Key k{text_, settings(), r.size(), &measurer()};
        layout_ = layoutText(text_, k.s, r, measurer());
        if (sizeMin_ > 0 && sizeMin_ < size_ && !fits(layout_, k.s, r)) {
            // The largest whole size that fits, by halving; the smallest size when none does.
            TextSettings trial = k.s;
            // Only whole sizes strictly below the font size are tried, as the full size has just
            // failed: a minimum of 10.5 and a size of 20 search 11 to 19, starting at 15.
            int lo = static_cast<int>(std::ceil(sizeMin_)), hi = static_cast<int>(std::ceil(size_)) - 1;
            bool found = false;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                trial.size = static_cast<float>(mid);
                TextLayoutResult laid = layoutText(text_, trial, r, measurer());
                if (fits(laid, trial, r)) {
                    // A fit moves the search to larger sizes only, so a later fit is always the
                    // better one and may overwrite this.
                    layout_ = std::move(laid);
                    found = true;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            if (!found) {
                trial.size = sizeMin_;
                layout_ = layoutText(text_, trial, r, measurer());
            }
        }
        // The key keeps the set font size even when a smaller one was used, so the next ask with
        // unchanged content matches and skips the search.
        layoutKey_ = std::move(k);
        layoutValid_ = true;
    }
    return layout_;
}

bool TextElement::fits(const TextLayoutResult& laid, const TextSettings& s, const Rect& r) {
    constexpr float slack = 0.5f;
    if (laid.height > r.h + slack || laid.width > r.w + slack) return false;
    // Unwrapped, each line was already measured whole, so the width test above is enough.
    if (!s.wrap) return true;
    // Wrapping never widens a line past the rect, but it splits a word that is wider.
    TextSettings oneLine = s;
    oneLine.wrap = false;
    size_t start = 0;
    while (start < text_.size()) {
        size_t end = text_.find_first_of(" \n", start);
        if (end == std::string::npos) end = text_.size();
        if (end > start && textPreferredWidth(std::string_view(text_).substr(start, end - start), oneLine,
                                              measurer()) > r.w + slack)
            return false;
        start = end + 1;
    }
    return true;
}

TextElement::Key TextElement::sizingKey(Vec2 size) const {
    Key k{text_, settings(), size, &measurer()};
    // These two do not affect the sizes and are not compared when sizing, so fixed values stand in
    // for them.
    k.s.maxVisibleCharacters = -1;
    k.s.color = {};
    return k;
}

float TextElement::preferredWidth() {
    // The unwrapped width does not depend on the rect, so its key carries a zero size and survives
    // a resize.
    if (!widthValid_ || !holds(widthKey_, {}, true)) {
        Key k = sizingKey({});
        TextSettings unwrapped = k.s;
        unwrapped.wrap = false;
        const TextSize size = measureText(text_, unwrapped, 0, measurer());
        prefWidth_ = size.width;
        unwrappedHeight_ = size.height;
        widthKey_ = std::move(k);
        widthValid_ = true;
    }
    return prefWidth_;
}

float TextElement::preferredHeight() {
    float w = RectTransform(object()).width();
    if (!heightValid_ || !holds(heightKey_, {w, 0}, true)) {
        Key k = sizingKey({w, 0});
        // No line breaks where the widest line fits: the height is the unwrapped one.
        const bool breaks = k.s.wrap && !(preferredWidth() <= w);
        prefHeight_ = breaks ? textPreferredHeight(text_, k.s, w, measurer()) : unwrappedHeight_;
        heightKey_ = std::move(k);
        heightValid_ = true;
    }
    return prefHeight_;
}

void TextElement::reportLayout(LayoutReport& r) {
    r.priority = 0;
    r.min[0] = r.min[1] = 0;
    // The width goes first, because measuring it also yields the unwrapped height that the next
    // call may use.
    r.preferred[0] = preferredWidth();
    r.preferred[1] = preferredHeight();
}

} // namespace engine
