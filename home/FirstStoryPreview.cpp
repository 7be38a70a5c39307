/*
 * Fills a start-book card from its catalogue entry and reports a tap with the book's id. awake
 * binds the button to Open, which passes on the id and calls the listener that Init stored. Tags
 * become chips copied from tagTemplate, each writing its own text through SetKey.
 */
#include "home/FirstStoryPreview.h"

#include "engine/core/Template.h"
#include "foundation/HelpUI.h"
#include "foundation/Localiz.h"

void FirstStoryTag::SetKey(const std::string& key) {
    std::string shown = tagFormat;
    // Replaces the first "{0}" alone, three characters long: "#{0}" with the text Drama gives
    // "#Drama". A format without it is shown unchanged.
    if (size_t at = shown.find("{0}"); at != std::string::npos) shown.replace(at, 3, Localiz::G(key));
    if (engine::TextElement* t = text.get()) t->setText(shown);
}

void FirstStoryPreview::awake() {
    if (engine::Button* button = openButton.get()) button->onClick().add(*this, [this] { Open(); });
}

void FirstStoryPreview::Init(AvailableBookInfo& book, std::function<void(const std::string&)> open) {
    // A new Init replaces the earlier listener, so a tap does not also report to the previous one.
    onOpen.removeAll();
    if (open) onOpen.add(std::move(open));
    id = book.UID;
    const auto& texts = book.PreviewInfo.GetDescriptions().Data;
    auto text = [&texts](const char* key) {
        auto it = texts.find(key);
        return it == texts.end() ? std::string() : it->second;
    };
    if (engine::TextElement* name = bookName.get()) name->setText(text("BookName"));
    if (engine::TextElement* description = bookDescription.get())
        description->setText(text("BookDescription"));
    if (engine::Image* picture = bookPreview.get()) picture->setSprite(book.PreviewInfo.GetLoadingCover());
    FirstStoryTag* pattern = tagTemplate.get();
    engine::Object* container = tagsContainer.get();
    // The chips are optional: the name, description and picture are already set by now.
    if (!pattern || !container) return;
    for (const std::string& tag : book.Tags) {
        engine::Object& chip = HelpUI::DuplicateTFtoNewParent(pattern->object(), container, false);
        // Switches the copy on even when the pattern itself is kept inactive.
        chip.setActive(true);
        if (auto* copy = chip.getComponent<FirstStoryTag>()) copy->SetKey(tag);
    }
}

void FirstStoryPreview::Open() {
    if (onOpen.hasListeners()) onOpen.invoke(id);
}
