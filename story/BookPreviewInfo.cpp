/*
 * Builds the asset paths of one book's preview bundle from BookID and a language name, and loads
 * what sits there. The picture getters end in LoadSprite or LoadLocalizedSprite, which both give
 * null without a bundle, so PreviewBundle has to be set first. The two covers and the descriptions
 * stay in the object, while the logo and the banner are loaded again on each call.
 */
#include "story/BookPreviewInfo.h"

#include "engine/base/Log.h"
#include "story/BookFiles.h"

std::string BookPreviewInfo::CoverRoot() const {
    return "Assets/Bundles/" + BookID + "/Preview/Covers/";
}

SpritePtr BookPreviewInfo::GetPreviewCover() {
    if (!PreviewCover) PreviewCover = LoadLocalizedSprite(CoverRoot(), "PreviewCover");
    return PreviewCover;
}

SpritePtr BookPreviewInfo::GetLoadingCover() {
    if (!LoadingCover) LoadingCover = LoadLocalizedSprite(CoverRoot(), "LoadingCover");
    return LoadingCover ? LoadingCover : GetPreviewCover();
}

SpritePtr BookPreviewInfo::GetCoverLogo(const std::string& currentLanguageName) const {
    if (auto logo = LoadSprite(CoverRoot() + "Logo/" + currentLanguageName + "Logo.png")) return logo;
    return LoadSprite(CoverRoot() + "Logo/EnglishLogo.png");
}

// Covers always come from the "Russian/" folder, whatever the book's language. Every book's
// cover is loaded at start-up, few are drawn at once: each is decoded when first drawn.
SpritePtr BookPreviewInfo::LoadLocalizedSprite(const std::string& root, const std::string& name) const {
    const std::string path = root + "Russian/" + name + ".png";
    if (!PreviewBundle || !PreviewBundle->find(path)) return nullptr;
    return LoadBundleSpriteWhenDrawn(PreviewBundle.get(), path);
}

SpritePtr BookPreviewInfo::LoadSprite(const std::string& path) const {
    if (!PreviewBundle || !PreviewBundle->find(path)) return nullptr;
    return LoadBundleSprite(PreviewBundle.get(), path);
}

// Russian has the bare form, other languages a folder and a suffix: under Banners/ it is
// slider_banner.png for Russian and English/slider_banner_English.png for English.
std::string BookPreviewInfo::SliderBannerPath() const {
    std::string path = "Assets/Bundles/" + BookID + "/Preview/Banners/";
    const bool russian = BookLanguageName == "Russian";
    if (!russian) path += BookLanguageName + "/";
    path += "slider_banner";
    if (!russian) path += "_" + BookLanguageName;
    return path + ".png";
}

SpritePtr BookPreviewInfo::GetSliderBanner() const {
    return LoadSprite(SliderBannerPath());
}

const AJLocalizInJSONFile& BookPreviewInfo::GetDescriptions() {
    static const AJLocalizInJSONFile none;
    // Nothing is cached here, so a call made after the bundle arrives still reads the texts.
    if (!PreviewBundle) return none;
    if (!BookDescriptions) {
        // The empty table goes in before the read, so a failed read is logged once and not tried
        // again. BookLanguageName must be set by now: a later change does not reload the texts.
        BookDescriptions.emplace();
        auto text = LoadBundleText(PreviewBundle.get(), BookLanguageName);
        if (!text) {
            engine::log::error("book " + BookID + ": " + text.error());
        } else if (auto read = ReadBookStrings(*text)) {
            BookDescriptions = std::move(*read);
        } else {
            engine::log::error("book " + BookID + ": descriptions " + read.error());
        }
    }
    return *BookDescriptions;
}

std::string BookPreviewInfo::DescriptionStringsPath(const std::string& currentLanguageName) const {
    return "Assets/Bundles/" + BookID + "/Preview/Strings/" + currentLanguageName + ".json";
}
