#pragma once
// The pictures and texts of one book's preview bundle (covers, logo, banner, the book's
// name and description), looked up by the paths the bundle is built with and cached on
// first use. A picture the bundle lacks is null and is looked up again on the next call.
#include "engine/content/Bundle.h"
#include "story/BookFileRecords.h"
#include "story/BundleAssets.h"

#include <memory>
#include <optional>
#include <string>

class BookPreviewInfo {
  public:
    BookPreviewInfo() = default;
    explicit BookPreviewInfo(std::string bookId) : BookID(std::move(bookId)) {}

    std::string BookID; // as the catalogue spells it
    std::shared_ptr<engine::Bundle> PreviewBundle;
    // The English name of the book's chosen language ("Russian"): names its description
    // texts and its banner folder.
    std::string BookLanguageName;

    // "Assets/Bundles/<id>/Preview/Covers/"
    std::string CoverRoot() const;

    SpritePtr GetPreviewCover();
    // The loading cover, or the preview cover when the bundle has none.
    SpritePtr GetLoadingCover();
    // The logo in the current language, else the English logo.
    SpritePtr GetCoverLogo(const std::string& currentLanguageName) const;
    SpritePtr LoadLocalizedSprite(const std::string& root, const std::string& name) const;
    SpritePtr LoadSprite(const std::string& path) const;
    std::string SliderBannerPath() const;
    SpritePtr GetSliderBanner() const;
    // The book's name and description texts; an empty table when the bundle lacks them.
    const AJLocalizInJSONFile& GetDescriptions();
    // "Assets/Bundles/<id>/Preview/Strings/<language>.json"
    std::string DescriptionStringsPath(const std::string& currentLanguageName) const;

  private:
    SpritePtr PreviewCover;
    SpritePtr LoadingCover;
    std::optional<AJLocalizInJSONFile> BookDescriptions;
};
