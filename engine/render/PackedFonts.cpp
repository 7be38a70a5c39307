/*
 * Walks the font resources once to register each file under a family name and face taken from its
 * file name, then links the families together. The fallbacks and the default font come after that
 * loop because they depend on which names the library ended up having. A file that fails is logged
 * and passed over, so the rest still load.
 */
#include "engine/render/PackedFonts.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

int registerPackedFonts(FontLibrary& fonts, const Resources& resources, const PackedFontNames& names) {
    int count = 0;
    std::vector<std::string> families;
    for (const ResourceEntry* e : resources.all(AssetKind::Font)) {
        std::string name = e->info.name;
        FontStyle face;
        for (auto [suffix, style] : {std::pair{std::string("-BoldOblique"), FontStyle{true, true}},
                                     std::pair{std::string("-Bold"), FontStyle{true, false}},
                                     std::pair{std::string("-Oblique"), FontStyle{false, true}}})
            if (endsWith(name, suffix)) {
                // "DejaVuSans-Bold" loses its suffix and is added as the bold face of
                // "DejaVuSans"; a name with no listed suffix, such as "NotoSansCJK-Regular", stays
                // whole.
                name.resize(name.size() - suffix.size());
                face = style;
                break;
            }
        auto r = fonts.addFontFile(name, e->file.string(), face);
        if (!r) {
            log::error("font \"" + e->info.path + "\": " + r.error());
            continue;
        }
        ++count;
        if (face == FontStyle{}) families.push_back(name);
    }
    if (fonts.has(names.cjkFont)) {
        for (const std::string& f : families)
            if (f != names.cjkFont) fonts.setFallbacks(f, {names.cjkFont});
        // An alias loads the CJK file again under another name, and is left out of count.
        for (const std::string& alias : names.cjkAliases) {
            for (const ResourceEntry* e : resources.all(AssetKind::Font))
                if (e->info.name == names.cjkFont)
                    if (auto r = fonts.addFontFile(alias, e->file.string()); !r)
                        log::error("font alias: " + r.error());
            if (fonts.has(names.defaultFont)) fonts.setFallbacks(alias, {names.defaultFont});
        }
    }
    if (fonts.has(names.defaultFont)) fonts.setDefaultFont(names.defaultFont);
    return count;
}

} // namespace engine
