/*
 * Creates book covers, fills them from a book id and handles their taps. SetValues settles the id
 * and the dating flag first, because the size, badges and texts all depend on them, then sets the
 * images and title and binds the tap once. UpdateRedingProgress repeats just the parts that follow
 * reading progress. OnTap launches a start book or opens a preview, and GetCurrentBook searches
 * the shared AllCoverBooks list.
 */
#include "home/CoverBookHandler.h"

#include "engine/ui/LayoutElement.h"
#include "foundation/Getter.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/UIScreen.h"
#include "home/UIManager.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"

#include <cctype>

namespace {

// The plate a text sits on (its parent), or the text's own object when it has none of its own.
engine::Object* blockOf(const engine::Ref<engine::TextElement>& text, const engine::Object& cover) {
    engine::TextElement* t = text.get();
    if (!t) return nullptr;
    engine::Object* parent = t->object().parent();
    // A text placed directly on the cover has the cover as its parent; returning that would let a
    // hidden badge hide the whole cover.
    return parent && parent != &cover ? parent : &t->object();
}

void setActive(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

UIManager* home() {
    return UIManager::IsExist() ? UIManager::Instance() : nullptr;
}

} // namespace

CoverBookHandler* CoverBookHandler::CreateCoverBookUnit(engine::Object* parent) {
    return dynamic_cast<CoverBookHandler*>(PrefabFactory::CreateBaseUnit(UIUnitsNames::Cover, parent));
}

std::pair<engine::LayoutElement*, CoverBookHandler*>
CoverBookHandler::CreateCoverBookUnitInsideBox(engine::Object* parent) {
    auto [box, unit] = PrefabFactory::CreateUnitInsideBox(UIUnitsNames::Cover, parent);
    // The box is returned even when the unit is not a cover, so callers must test the second
    // value.
    return {box, dynamic_cast<CoverBookHandler*>(unit)};
}

engine::Color CoverBookHandler::HexToColor(const std::string& hex) {
    const size_t n = hex.size();
    // Length and digits are checked before parsing, as hexDigit gives -1 for other characters. A
    // leading "#" is therefore refused, and so is an empty text.
    bool ok = n == 3 || n == 4 || n == 6 || n == 8;
    for (char c : hex)
        ok = ok && hexDigit(c) >= 0;
    if (!ok) {
        OwnDebug::LogError("Invalid hex color value: " + hex);
        return {1, 1, 1, 1};
    }
    const bool shortForm = n <= 4;
    auto channel = [&](size_t i) {
        // Multiplying by 17 doubles the digit: 8 becomes 136, the same as "88". So "f80" gives
        // 255, 136, 0, with alpha 255 because no fourth digit is present.
        if (shortForm) return hexDigit(hex[i]) * 17;
        return hexDigit(hex[2 * i]) * 16 + hexDigit(hex[2 * i + 1]);
    };
    const bool alpha = n == 4 || n == 8;
    return engine::Color::rgba8(channel(0), channel(1), channel(2), alpha ? channel(3) : 255);
}

engine::Color CoverBookHandler::GetCoverLogoColor(const std::string& bookId) {
    // Also built here, since this static method can be called before a cover has been filled.
    if (!coverLogoColors) coverLogoColors = DefaultCoverLogoColors();
    auto it = coverLogoColors->find(bookId);
    if (it == coverLogoColors->end()) return {1, 1, 1, 1};
    return HexToColor(it->second);
}

engine::Vec2 CoverBookHandler::RectSizeFor(bool date) const {
    if (date) return {static_cast<float>(dateXY), static_cast<float>(dateXY)};
    const engine::Vec2 screen = UIScreen::Size();
    // A zero height gives aspect 0 instead of a division by zero, and so the full size.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0;
    // With the default size, a 1080 by 1920 screen (0.5625) keeps 400 by 550, while a 3:4 screen
    // (exactly 0.75) already takes 300 by 412.5.
    return aspect >= 0.75f ? engine::Vec2{coverVector2.x * 0.75f, coverVector2.y * 0.75f} : coverVector2;
}

Page* CoverBookHandler::SetValues(const std::any& data) {
    if (!coverLogoColors) coverLogoColors = DefaultCoverLogoColors();
    // Only a std::string is accepted; other data, a character pointer included, leaves the id
    // empty.
    const auto* id = std::any_cast<std::string>(&data);
    bookID = id ? *id : std::string();
    isDate = FullBookInfo::IsDate(bookID);
    if (const AvailableBookInfo* info = FullBookInfo::GetAvilableBookInfo(bookID)) availableBookInfo = *info;

    const engine::Vec2 size = GetRectSize();
    if (auto* element = getComponent<engine::LayoutElement>()) {
        element->setPreferredWidth(size.x);
        element->setPreferredHeight(size.y);
    }

    SetBadges();
    SetReadingState();

    if (engine::Image* substrate = substrateImage.get())
        substrate->setSprite(Getter::GetSprite(coverSpriteName));
    if (engine::Image* mask = maskImage.get()) mask->setSprite(Getter::GetSprite(maskSpriteName));
    if (engine::Image* cover = coverBoookImage.get()) cover->setSprite(FullBookInfo::GetPreviewCover(bookID));

    SetTexts();

    const SpritePtr logo = FullBookInfo::GetCoverLogoSprite(bookID);
    if (engine::Image* image = coverLogoImage.get()) {
        image->object().setActive(logo != nullptr);
        if (logo) image->setSprite(logo);
    }
    if (engine::TextElement* title = bookName.get()) {
        // The name is written only when the cover art has no title and no logo image stands in for
        // it. Otherwise the text is emptied, so a refilled cover does not keep an earlier name.
        if (availableBookInfo.IsCoverWithoutTitle() && !logo) {
            title->setText(FullBookInfo::GetLocalizedBookName(bookID).value_or(""));
            title->setColor(GetCoverLogoColor(bookID));
        } else {
            title->setText("");
        }
    }

    // SetValues may run again on the same cover; without the flag each run would add another
    // listener and one tap would act several times.
    if (!tapBound_)
        if (auto* press = getComponent<OnClickButtonAnimation>()) {
            tapBound_ = true;
            press->OnEndAnimation.add(*this, [this] { OnTap(); });
        }
    return this;
}

void CoverBookHandler::SetBadges() {
    setActive(blockOf(chapterCount, object()), !isDate);
    setActive(newStateGO.get(), FullBookInfo::IsNew(bookID));
}

void CoverBookHandler::SetReadingState() {
    engine::Image* icon = readingStateImage.get();
    if (!icon) return;
    const ReadingProgress progress = FullBookInfo::GetReadingProgress(bookID);
    // A locked book shows no icon. States without a case below leave the sprite unchanged.
    icon->object().setActive(progress != ReadingProgress::Locked);
    switch (progress) {
    case ReadingProgress::Finished:
        icon->setSprite(GetResources::GetSprite("finishedState"));
        break;
    case ReadingProgress::LastAvailableChapter:
        icon->setSprite(GetResources::GetSprite("comingSoon"));
        break;
    case ReadingProgress::Pause:
        icon->setSprite(GetResources::GetSprite("pauseState"));
        break;
    default:
        break;
    }
}

void CoverBookHandler::SetTexts() {
    if (engine::TextElement* chapters = chapterCount.get())
        chapters->setText(isDate ? std::string() : FullBookInfo::GetCurrentChapterAndTotal(bookID));
    if (engine::TextElement* code = languageCod.get()) {
        std::string language;
        // An id without a language code throws; the text then stays empty and its plate is hidden,
        // and the rest of the cover is still filled.
        try {
            language = ServerManager::GetLanguageCode(bookID);
        } catch (const std::out_of_range&) {
            // Not a readable book: nothing to show.
        }
        code->setText(language);
        setActive(blockOf(languageCod, object()), !language.empty());
    }
}

void CoverBookHandler::UpdateRedingProgress() {
    SetReadingState();
    SetTexts();
    SetBadges();
}

void CoverBookHandler::OnTap() {
    UIManager* manager = home();
    if (!manager) return;
    if (isStartBook) {
        manager->LoadBook(bookID, false);
        if (Page* chooser = UIManager::OpenPage(UIUnitsNames::FirstStory)) chooser->Hide();
        return;
    }
    // A preview that fails to build or fill is logged here, so the exception does not escape into
    // the button's event.
    try {
        if (BaseUnit* preview =
                PrefabFactory::CreateBaseUnit(UIUnitsNames::BookPreview, manager->createdPageParent.get())) {
            preview->SetValues(bookID);
            preview->Show();
        }
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
}

std::optional<std::vector<CoverBookHandler*>> CoverBookHandler::GetCurrentBook() {
    const SaveLoadData* data = SLS::Data();
    // No value means that no book was opened or no save data exists. An empty list means that a
    // book was opened but has no cover at present.
    if (!data || !data->Stats || data->Stats->OpenedBooks.empty()) return std::nullopt;
    const std::string& last = data->Stats->OpenedBooks.back();
    std::vector<CoverBookHandler*> covers;
    // The list holds references that may outlive their covers, so empty ones are skipped.
    for (const engine::Ref<CoverBookHandler>& c : AllCoverBooks)
        if (CoverBookHandler* cover = c.get(); cover && cover->bookID == last) covers.push_back(cover);
    return covers;
}
