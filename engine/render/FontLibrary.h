#pragma once
// Fonts for the renderer and for layout: registered by name from font-file bytes, each
// name with an optional bold/italic face and a fallback chain (a CJK font after a Latin
// one). Measuring uses metrics taken at one large reference size and scaled linearly, so
// the numbers do not depend on the screen's pixel size and layout is identical headless
// and on screen. A style without its own face is synthesised: emboldening by the
// rasteriser, italic as a 0.2 shear when drawn.
#include "engine/base/Result.h"
#include "engine/ui/TextMeasurer.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

// A rasterised glyph: a white coverage bitmap to be tinted.
struct GlyphImage {
    SDL_Surface* surface = nullptr; // null for blank glyphs (spaces, missing)
    int left = 0;                   // bitmap left edge relative to the pen, pixels
    int top = 0;                    // bitmap top edge above the baseline, pixels
    bool shear = false;             // draw with a synthetic italic shear
};

class FontLibrary final : public TextMeasurer {
  public:
    FontLibrary();
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Registers a face of `name` (regular unless `face` says bold and/or italic).
    Result<void> addFont(const std::string& name, std::vector<uint8_t> bytes, FontStyle face = {});
    Result<void> addFontFile(const std::string& name, const std::string& path, FontStyle face = {});
    void setFallbacks(const std::string& name, std::vector<std::string> chain);
    // Used for names that were never registered.
    void setDefaultFont(const std::string& name) { default_ = name; }
    bool has(const std::string& name) const { return families_.count(name) > 0; }

    float advance(std::string_view font, float size, FontStyle style, char32_t cp) override;
    float ascent(std::string_view font, float size, FontStyle style) override;
    float descent(std::string_view font, float size, FontStyle style) override;

    // The glyph at an integer pixel size; null when no font in the chain can draw it.
    const GlyphImage* glyph(std::string_view font, int pixelSize, FontStyle style, char32_t cp);

    static constexpr int kReferenceSize = 256;
    static constexpr float kItalicShear = 0.2f;

  private:
    struct FontData;
    struct Face;
    struct Family;
    Result<void> addFace(const std::string& name, std::shared_ptr<const FontData> data, FontStyle style);
    Family* family(std::string_view name);
    // The face for a style within a family, and whether it must be emboldened or sheared.
    struct Pick {
        Face* face = nullptr;
        bool syntheticBold = false;
        bool shear = false;
    };
    Pick pick(Family& f, FontStyle style);
    TTF_Font* open(const Pick& p, int pixelSize);
    // The first family in the chain whose face has the glyph.
    Family* provider(std::string_view font, char32_t cp, FontStyle style);
    int referenceAdvance(std::string_view font, FontStyle style, char32_t cp);

    std::map<std::string, std::unique_ptr<Family>, std::less<>> families_;
    std::map<std::string, std::weak_ptr<const FontData>> mappedFiles_; // by path
    std::string default_;
    struct GlyphKey {
        const Family* family;
        int px;
        bool bold, italic;
        char32_t cp;
        auto operator<=>(const GlyphKey&) const = default;
    };
    std::map<GlyphKey, GlyphImage> glyphs_;
    // Advances at the reference size by the family asked for: text is measured glyph by
    // glyph, and finding the family that provides one goes through several font lookups.
    struct AdvanceKey {
        const Family* family;
        bool bold, italic;
        char32_t cp;
        bool operator==(const AdvanceKey&) const = default;
    };
    struct AdvanceHash {
        size_t operator()(const AdvanceKey& k) const {
            return std::hash<const void*>()(k.family) ^
                   (static_cast<size_t>(k.cp) << 2 | k.bold << 1 | k.italic);
        }
    };
    std::unordered_map<AdvanceKey, int, AdvanceHash> advances_;
};

} // namespace engine
