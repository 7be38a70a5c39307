#pragma once
// Where the render tests find real fonts: the packed resources first, then the Debian font
// packages the install script puts in place. Tests skip when neither is there.
#include <filesystem>
#include <string>

namespace engine::testing_fonts {

inline std::string find(const std::string& resourceName, const std::string& packagePath) {
    std::filesystem::path packed =
        std::filesystem::path(STORIES_SOURCE_DIR) / "resources" / "fonts" / resourceName;
    if (std::filesystem::exists(packed)) return packed.string();
    if (std::filesystem::exists(packagePath)) return packagePath;
    return {};
}

inline std::string latin() {
    return find("DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}
inline std::string latinBold() {
    return find("DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
}
inline std::string cjk() {
    return find("NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
}

} // namespace engine::testing_fonts
