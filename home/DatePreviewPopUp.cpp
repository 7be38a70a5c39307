/*
 * Fills the date preview from a catalogue entry passed as std::any and wires its one button.
 * onEnable adds the listener that hides the pop-up and SetValues the one that asks the menu for
 * the waiting pop-up, so a tap runs both.
 */
#include "home/DatePreviewPopUp.h"

#include "foundation/Localiz.h"
#include "home/UIMenuManager.h"
#include "story/AvailableBookInfo.h"
#include "story/FullBookInfo.h"

#include <stdexcept>

void DatePreviewPopUp::onEnable() {
    BaseUnit::onEnable();
    // The flag outlasts a switch off and on again; without it each enabling would add one more
    // Hide listener.
    if (bound_) return;
    bound_ = true;
    if (engine::Button* button = btn.get()) button->onClick().add(*this, [this] { Hide(); });
}

Page* DatePreviewPopUp::SetValues(const std::any& data) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and the type
    // must match exactly: a const AvailableBookInfo* is refused. A null entry ends in the same
    // exception.
    AvailableBookInfo* const* given = std::any_cast<AvailableBookInfo*>(&data);
    if (!given || !*given) throw std::runtime_error("DatePreviewPopUp needs a catalogue entry");
    AvailableBookInfo& entry = **given;
    const auto& texts = entry.PreviewInfo.GetDescriptions().Data;
    auto text = [&texts](const char* key) {
        auto it = texts.find(key);
        return it == texts.end() ? std::string() : it->second;
    };
    if (engine::TextElement* t = description.get()) t->setText(text("BookDescription"));
    if (engine::TextElement* t = title.get()) t->setText(text("BookName"));
    // An entry without a preview cover keeps the picture already there.
    if (engine::Image* picture = img.get())
        if (SpritePtr cover = entry.PreviewInfo.GetPreviewCover()) picture->setSprite(cover);
    if (engine::Button* button = btn.get())
        button->onClick().add(*this, [] {
            if (UIMenuManager* menu = UIMenuManager::Existing()) menu->ToShowWaitPopUp(true);
        });
    if (engine::TextElement* caption = btnText.get()) {
        switch (FullBookInfo::GetReadingProgress(entry.UID)) {
        case ReadingProgress::Finished:
            caption->setText(Localiz::G("RestartBookButton"));
            break;
        case ReadingProgress::Pause:
            caption->setText(Localiz::G("PreBookContinueButton"));
            break;
        case ReadingProgress::Locked:
            caption->setText(Localiz::G("dates_start_reading"));
            break;
        default: // the template's caption stays
            break;
        }
    }
    return this;
}
