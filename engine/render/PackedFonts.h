#pragma once
// Registers the fonts packed with the app: every font file of the resources under its file
// name without extension, bold faces ("<name>-Bold") as the bold face of "<name>", each
// Latin font falling back to the CJK font, and the names the game's texts use for them.
#include "engine/content/Resources.h"
#include "engine/render/FontLibrary.h"

#include <string>
#include <vector>

namespace engine {

struct PackedFontNames {
    std::string defaultFont = "DejaVuSans";
    std::string cjkFont = "NotoSansCJK-Regular";
    // Extra names that mean the CJK font.
    std::vector<std::string> cjkAliases = {"FontJa/NotoSansJP-Regular SDF"};
};

// The number of font files registered.
int registerPackedFonts(FontLibrary& fonts, const Resources& resources, const PackedFontNames& names = {});

} // namespace engine
