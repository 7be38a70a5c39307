/*
 * Fills one date tile from a catalogue entry and links its tap to the preview pop-up. SetData
 * turns the entry's UID into a date, picks a backdrop for that date from the shared sprites, then
 * writes the cover, texts and badge into whichever widgets are bound. The entry is held by pointer
 * in both bookInfo and the tap listener.
 */
#include "home/DateInfoPanel.h"

#include "foundation/OnClickButtonAnimation.h"
#include "home/UIMenuManager.h"
#include "story/AvailableBookInfo.h"
#include "story/FullBookInfo.h"

namespace {

void showElement(const engine::Ref<engine::Image>& image, const std::vector<engine::AssetRef>& sprites,
                 size_t i) {
    // A missing image or an index past the end of the list leaves the picture as it is.
    if (engine::Image* target = image.get(); target && i < sprites.size()) target->setSprite(sprites[i]);
}

std::string descriptionOf(AvailableBookInfo& entry, const std::string& key) {
    const auto& texts = entry.PreviewInfo.GetDescriptions().Data;
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
}

} // namespace

std::vector<UISpritePtr> DateInfoPanel::GetGirlAndBG(DateID date) {
    std::vector<UISpritePtr> out;
    const std::string name = ToString(date);
    for (const UISpritePtr& sprite : Getter::GirlsAndBG())
        if (sprite && sprite->name.find(name) != std::string::npos) out.push_back(sprite);
    return out;
}

void DateInfoPanel::SetData(AvailableBookInfo& entry) {
    // A UID that names no date leaves dateID as it was, which on a new tile is Dates_Heidi, and
    // the backdrop follows that value.
    if (std::optional<DateID> date = DateIDFromName(entry.UID)) dateID = *date;
    bookInfo = &entry;
    // The first of the date's sprites with a '2' anywhere in its name wins; with none, the old
    // backdrop stays.
    if (engine::Image* backdrop = bg.get())
        for (const UISpritePtr& sprite : GetGirlAndBG(dateID))
            if (sprite->name.find('2') != std::string::npos) {
                backdrop->setSprite(sprite);
                break;
            }
    if (engine::Image* character = girl.get())
        if (SpritePtr cover = entry.PreviewInfo.GetPreviewCover()) character->setSprite(cover);
    const size_t backing = entry.UID.find("Dates_Heidi") != std::string::npos ? 1 : 0;
    showElement(titleBG, titleSprites, backing);
    showElement(descriptionBG, descriptionBGSprites, backing);
    if (engine::TextElement* t = title.get()) t->setText(descriptionOf(entry, "BookName"));
    if (engine::TextElement* t = description.get()) t->setText(descriptionOf(entry, "BookDescription"));
    // The progress value is used directly as the index, so progressSprites must be in the enum's
    // order.
    showElement(progress, progressSprites, static_cast<size_t>(FullBookInfo::GetReadingProgress(entry.UID)));

    if (auto* click = object().getComponentInChildren<OnClickButtonAnimation>(true)) {
        // SetData can run again on the same tile; without this, one tap would open a pop-up for
        // each earlier call too.
        click->OnEndAnimation.removeAll();
        AvailableBookInfo* info = &entry;
        click->OnEndAnimation.add(*this, [info] {
            if (UIMenuManager* menu = UIMenuManager::Existing())
                menu->CreatePopUp(UIUnitsNames::BookPreview, info);
        });
    }
}
