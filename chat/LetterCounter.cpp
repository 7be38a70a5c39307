/*
 * Counts a text's characters and shows the count against a limit, tinting the counter and send
 * image. LetterCounter draws once on its first enable and then redraws from the input's change
 * event.
 */
#include "chat/LetterCounter.h"

#include "engine/ui/Utf8.h"
#include "foundation/CompositeFormat.h"

// Counts code points, not bytes: "é" may take two UTF-8 bytes yet count as 1.
int LetterCount(const std::string& text) {
    return static_cast<int>(engine::utf8::decode(text).size());
}

void ShowLetterCount(engine::TextElement* counter, engine::Image* sendImage, const std::string& format,
                     int length, int limit, bool colour, engine::Color active, engine::Color idle) {
    if (counter) {
        const FormatArgs args{length, limit};
        auto text = FormatComposite(format, args);
        // A format that can't be applied falls back to plain "5/40" style text.
        counter->setText(text ? *text : std::to_string(length) + "/" + std::to_string(limit));
    }
    if (!colour) return;
    const engine::Color c = length > 0 ? active : idle;
    if (counter) counter->setColor(c);
    if (sendImage) sendImage->setColor(c);
}

void LetterCounter::onEnable() {
    // Enabling again must not add a second listener or take the active tint for the idle colour.
    if (shown_) return;
    shown_ = true;
    // Read before the first draw below, which may recolour the image.
    if (sendImage) defaultColor = sendImage->color();
    if (!input) return;
    input->setCharacterLimit(characterLimit);
    ShowLetterCount(countText.get(), sendImage.get(), counterFormat, LetterCount(input->text()), characterLimit,
                    true, activeColor, defaultColor);
    engine::Ref<LetterCounter> self(this);
    input->onValueChanged().add(*this, [self](const std::string& text) {
        if (self) self->Changed(text);
    });
}

void LetterCounter::Changed(const std::string& text) {
    ShowLetterCount(countText.get(), sendImage.get(), counterFormat, LetterCount(text), characterLimit, true,
                    activeColor, defaultColor);
}

void LetterCounter::Open() {
    if (input) input->activate();
}
