/*
 * Builds the loading screen for a book and fills in its cover, logo and progress. Creation sets
 * the values before showing the unit, so it does not appear with the template's contents. Progress
 * starts at zero and is then driven from outside through SetLoadingValue, and image or text
 * references that are unset are skipped.
 */
#include "foundation/startup/BookLoadingScreenController.h"

#include "engine/base/NumberText.h"
#include "engine/device/Device.h"
#include "foundation/FitCoverImage.h"
#include "foundation/OwnDebug.h"
#include "foundation/startup/PackedSprites.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"

namespace {

// A book that the server manager does not know counts as having a title on its cover.
bool IsCoverWithoutTitle(const std::string& bookName) {
    const AvailableBookInfo* book = ServerManager::GetAvailableBookInfo(bookName);
    return book && book->IsCoverWithoutTitle();
}

} // namespace

BookLoadingScreenController* BookLoadingScreenController::CreateBookLoadingScreen(const std::string& bookName,
                                                                                  engine::Object* parent,
                                                                                  bool /*toShowCover*/) {
    BaseUnit* unit = CreateUnitOfKind(UIUnitsNames::BookLoading, parent);
    auto* screen = dynamic_cast<BookLoadingScreenController*>(unit);
    if (!screen) return nullptr;
    screen->SetValues(bookName);
    screen->object().setAsLastSibling();
    screen->Show();
    return screen;
}

Page* BookLoadingScreenController::SetValues(const std::any& data) {
    // Data of any other type leaves the earlier book id in place, and the rest of the method then
    // refills the screen for that id.
    if (const auto* text = std::any_cast<std::string>(&data))
        bookName = *text;
    else if (const auto* chars = std::any_cast<const char*>(&data))
        bookName = *chars;
    if (engine::Image* cover = coverImage.get()) {
        SpritePtr sprite = FullBookInfo::GetLoadingCover(bookName);
        // The preview cover stands in when there is no loading cover; with neither, the image
        // keeps its present sprite but is still fitted.
        if (!sprite) sprite = FullBookInfo::GetPreviewCover(bookName);
        if (sprite) cover->setSprite(sprite);
        FitCoverImage::FitCover(cover->object(), FullBookInfo::IsDate(bookName),
                                IsCoverWithoutTitle(bookName));
    }
    if (engine::Image* logo = coverLogoImage.get()) {
        SpritePtr sprite = FullBookInfo::GetCoverLogoSprite(bookName);
        const float aspect = screenAspect ? screenAspect() : engine::Device::instance().screenAspect();
        // A 1080 by 2400 screen has aspect 0.45 and shows the logo; 1200 by 1600 gives 0.75 and
        // hides it. A missing sprite hides it on any screen.
        const bool show = sprite && aspect < NarrowScreenAspect;
        logo->object().setActive(show);
        if (show) logo->setSprite(sprite);
    }
    SetLoadingValue(0);
    return this;
}

void BookLoadingScreenController::SetLoadingValue(float percent) {
    if (engine::TextElement* text = loadingPercentText.get())
        text->setText(engine::number::formatFloat(percent) + "%");
    // The line covers the part still to load, so its fill runs backwards: 25 percent loaded gives
    // a fill of 0.75.
    if (engine::Image* line = loadingFilledLineImage.get()) line->setFillAmount(1.0f - percent / 100.0f);
}
