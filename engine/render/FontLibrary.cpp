/*
 * Opens registered fonts through SDL_ttf and answers text measuring and glyph drawing from caches.
 * Registered bytes or files become a Face inside a Family; a request for a character resolves the
 * family, finds a provider that has the glyph, picks a face for the style and opens it at the
 * needed size. Measuring works at kReferenceSize and scales the result, while glyph() rasterises
 * at the real pixel size. Cache keys hold raw Family pointers, which stay good because a family,
 * once added, is kept until the destructor.
 */
#include "engine/render/FontLibrary.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace engine {

// A font file's bytes: mapped from the file (only the pages the glyphs read become resident,
// and a family registered twice from one file shares them), or held when given as bytes.
struct FontLibrary::FontData {
    std::vector<uint8_t> held;
    const uint8_t* mapped = nullptr;
    size_t mappedSize = 0;
    ~FontData() {
        if (mapped) munmap(const_cast<uint8_t*>(mapped), mappedSize);
    }
    const uint8_t* data() const { return mapped ? mapped : held.data(); }
    size_t size() const { return mapped ? mappedSize : held.size(); }
};

struct FontLibrary::Face {
    std::shared_ptr<const FontData> bytes;
    std::map<std::pair<int, bool>, TTF_Font*> opened; // (pixel size, synthetic bold)
    // The fonts read from `bytes` for as long as they are open. This body runs before the members
    // are destroyed, so they are closed while the memory is still there.
    ~Face() {
        for (auto& [key, font] : opened)
            TTF_CloseFont(font);
    }
};

struct FontLibrary::Family {
    std::string name;
    std::unique_ptr<Face> faces[4]; // indexed by bold + 2·italic
    std::vector<std::string> fallbacks;
};

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) log::error(std::string("font system unavailable: ") + TTF_GetError());
}

// Closing the faces calls into SDL_ttf, so families_ is emptied here, before TTF_Quit, rather than
// left to member destruction, which would come after it.
FontLibrary::~FontLibrary() {
    for (auto& [key, g] : glyphs_)
        if (g.surface) SDL_FreeSurface(g.surface);
    glyphs_.clear();
    families_.clear();
    TTF_Quit();
}

Result<void> FontLibrary::addFont(const std::string& name, std::vector<uint8_t> bytes, FontStyle style) {
    if (bytes.empty()) return fail("empty font data for " + name);
    auto data = std::make_shared<FontData>();
    data->held = std::move(bytes);
    return addFace(name, std::move(data), style);
}

// Nothing is registered until the probe has opened, so bad data leaves no empty family behind. The
// probe itself is kept as the face's font at the reference size. The first family ever added
// becomes the default if none was set.
Result<void> FontLibrary::addFace(const std::string& name, std::shared_ptr<const FontData> data,
                                  FontStyle style) {
    auto face = std::make_unique<Face>();
    face->bytes = std::move(data);
    // Check that the data is a usable font before keeping it.
    SDL_RWops* rw = SDL_RWFromConstMem(face->bytes->data(), static_cast<int>(face->bytes->size()));
    // The 1 hands the stream to SDL_ttf, which closes it on failure too; the bytes stay owned by
    // the face.
    TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, kReferenceSize) : nullptr;
    if (!probe) return fail("not a font: " + name + " (" + TTF_GetError() + ")");
    // Hinting snaps outlines to the pixel grid, which would distort metrics that are later scaled
    // to other sizes.
    TTF_SetFontHinting(probe, TTF_HINTING_NONE);
    face->opened[{kReferenceSize, false}] = probe;
    auto& fam = families_[name];
    if (!fam) {
        fam = std::make_unique<Family>();
        fam->name = name;
        if (default_.empty()) default_ = name;
    }
    fam->faces[(style.bold ? 1 : 0) + (style.italic ? 2 : 0)] = std::move(face);
    // A new face can change which family provides a character, even for other families that fall
    // back to this one, so all cached advances go.
    advances_.clear();
    return {};
}

// mappedFiles_ holds weak pointers: a mapping lives as long as some face uses it, and a path whose
// faces are gone is mapped afresh.
Result<void> FontLibrary::addFontFile(const std::string& name, const std::string& path, FontStyle style) {
    // CJK fonts run to tens of megabytes: the file is mapped, once for every name given it.
    std::shared_ptr<const FontData> data = mappedFiles_[path].lock();
    if (!data) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return fail("can't open font file " + path);
        struct stat info {};
        // An empty file, which mmap would reject, and a failed fstat both leave MAP_FAILED in
        // place and share the error below. Closing the descriptor does not end the mapping.
        void* mapped = MAP_FAILED;
        if (fstat(fd, &info) == 0 && info.st_size > 0)
            mapped = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (mapped == MAP_FAILED) return fail("can't read font file " + path);
        auto made = std::make_shared<FontData>();
        made->mapped = static_cast<const uint8_t*>(mapped);
        made->mappedSize = static_cast<size_t>(info.st_size);
        mappedFiles_[path] = made;
        data = std::move(made);
    }
    return addFace(name, std::move(data), style);
}

void FontLibrary::setFallbacks(const std::string& name, std::vector<std::string> chain) {
    if (Family* f = family(name)) f->fallbacks = std::move(chain);
    // Cached advances may have come from the old chain.
    advances_.clear();
}

FontLibrary::Family* FontLibrary::family(std::string_view name) {
    auto it = families_.find(name);
    if (it == families_.end()) it = families_.find(default_);
    return it == families_.end() ? nullptr : it->second.get();
}

// Index 1 is bold, 2 italic, 3 both. Asked for bold italic with only a bold face, this returns
// that face with shear set. With neither a bold nor an italic face it takes the regular one and
// synthesises both. A family without a regular face offers its first other face instead.
FontLibrary::Pick FontLibrary::pick(Family& f, FontStyle style) {
    int want = (style.bold ? 1 : 0) + (style.italic ? 2 : 0);
    if (f.faces[want]) return {f.faces[want].get(), false, false};
    // Keep whichever of the two styles has a face and synthesise the other.
    if (style.bold && style.italic && f.faces[1]) return {f.faces[1].get(), false, true};
    if (style.bold && style.italic && f.faces[2]) return {f.faces[2].get(), true, false};
    Face* regular = f.faces[0] ? f.faces[0].get() : nullptr;
    for (int i = 1; !regular && i < 4; ++i)
        regular = f.faces[i].get();
    return {regular, style.bold, style.italic};
}

// Fonts are cached per face by size and emboldening, because the bold style is set on the TTF_Font
// itself and would otherwise leak into plain text of the same size. Shear needs no separate font,
// since it is applied when drawing.
TTF_Font* FontLibrary::open(const Pick& p, int px) {
    if (!p.face || px < 1) return nullptr;
    auto key = std::make_pair(px, p.syntheticBold);
    auto it = p.face->opened.find(key);
    if (it != p.face->opened.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(p.face->bytes->data(), static_cast<int>(p.face->bytes->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!font) {
        log::error(std::string("can't open font: ") + TTF_GetError());
        return nullptr;
    }
    if (px == kReferenceSize) TTF_SetFontHinting(font, TTF_HINTING_NONE);
    if (p.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
#endif
    p.face->opened[key] = font;
    return font;
}

// Fallback names are looked up directly, not through family(), so an unregistered one is skipped
// instead of standing for the default font. Fallbacks of a fallback are not followed. Coverage is
// tested at the reference size, whatever size is drawn later.
FontLibrary::Family* FontLibrary::provider(std::string_view font, char32_t cp, FontStyle style) {
    Family* primary = family(font);
    if (!primary) return nullptr;
    auto provides = [&](Family* f) {
        TTF_Font* t = f ? open(pick(*f, style), kReferenceSize) : nullptr;
        return t && TTF_GlyphIsProvided32(t, static_cast<Uint32>(cp));
    };
    if (provides(primary)) return primary;
    for (const std::string& name : primary->fallbacks) {
        auto it = families_.find(name);
        if (it != families_.end() && provides(it->second.get())) return it->second.get();
    }
    return nullptr;
}

float FontLibrary::advance(std::string_view font, float size, FontStyle style, char32_t cp) {
    if (cp == U'\t') cp = U' ';
    Family* primary = family(font);
    if (!primary) return size * 0.5f;
    // Keyed by the resolved primary family, not the name, so a changed default font cannot return
    // another family's advance.
    const AdvanceKey key{primary, style.bold, style.italic, cp};
    auto known = advances_.find(key);
    if (known == advances_.end()) known = advances_.emplace(key, referenceAdvance(font, style, cp)).first;
    // A glyph 128 wide at reference size 256 advances 128 * 16 / 256 = 8 at size 16.
    return known->second * size / kReferenceSize;
}

int FontLibrary::referenceAdvance(std::string_view font, FontStyle style, char32_t cp) {
    Family* f = provider(font, cp, style);
    if (!f) {
        // A glyph nobody has advances by the primary font's space.
        f = family(font);
        cp = U' ';
    }
    TTF_Font* t = f ? open(pick(*f, style), kReferenceSize) : nullptr;
    int adv = 0;
    if (!t || TTF_GlyphMetrics32(t, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &adv) != 0)
        return 0;
    return adv;
}

// Uses the primary family alone, so line height does not vary with the characters shown. Without a
// font, ascent and descent fall back to 0.8 and 0.2 of the size, together one full size.
float FontLibrary::ascent(std::string_view font, float size, FontStyle style) {
    Family* f = family(font);
    TTF_Font* t = f ? open(pick(*f, style), kReferenceSize) : nullptr;
    return t ? TTF_FontAscent(t) * size / kReferenceSize : size * 0.8f;
}

float FontLibrary::descent(std::string_view font, float size, FontStyle style) {
    Family* f = family(font);
    TTF_Font* t = f ? open(pick(*f, style), kReferenceSize) : nullptr;
    // SDL_ttf reports descent as a negative number; the sign is turned so callers get a distance
    // below the baseline: -64 at the reference size gives 5 at size 20.
    return t ? -TTF_FontDescent(t) * size / kReferenceSize : size * 0.2f;
}

// The cache is keyed by the family that provides the glyph, so names falling back to the same font
// share one bitmap. Entries are never evicted and map nodes do not move, so the returned pointer
// holds until the library is destroyed.
const GlyphImage* FontLibrary::glyph(std::string_view font, int px, FontStyle style, char32_t cp) {
    Family* f = provider(font, cp, style);
    if (!f || px < 1) return nullptr;
    GlyphKey key{f, px, style.bold, style.italic, cp};
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    Pick p = pick(*f, style);
    GlyphImage g;
    g.shear = p.shear;
    TTF_Font* t = open(p, px);
    int minx = 0;
    if (t && TTF_GlyphMetrics32(t, static_cast<Uint32>(cp), &minx, nullptr, nullptr, nullptr, nullptr) == 0 &&
        cp != U' ') {
        g.surface = TTF_RenderGlyph32_Blended(t, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
        // Only a glyph reaching left of the pen shifts its bitmap: minx -2 gives left -2, minx 3
        // gives 0.
        g.left = minx < 0 ? minx : 0;
        g.top = TTF_FontAscent(t);
    }
    return &glyphs_.emplace(key, g).first->second;
}

} // namespace engine
