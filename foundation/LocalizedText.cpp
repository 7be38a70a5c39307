#include "foundation/LocalizedText.h"

#include "engine/base/TextUtil.h"
#include "engine/ui/TextElement.h"
#include "foundation/Localiz.h"

namespace {

// The rich text element of the object when there is one, else its plain one.
engine::TextElement* TextOf(engine::Object& o) {
    if (auto* rich = o.getComponent<engine::RichText>()) return rich;
    return o.getComponent<engine::Text>();
}

} // namespace

void LocalizedText::start() {
    // Both elements, whichever are present.
    const std::string text = Localiz::G(key);
    if (auto* rich = getComponent<engine::RichText>()) rich->setText(text);
    if (auto* plain = getComponent<engine::Text>()) plain->setText(text);
}

void TextLocalizeHandler::onEnable() {
    if (!key.empty()) SetLocalizedText(key, valuesToReplace);
}

void TextLocalizeHandler::SetLocalizedText(const std::string& textKey, const std::vector<std::string>& replacements) {
    std::string value = Localiz::G(textKey);
    for (const std::string& entry : replacements) {
        // The entry split at ";": its first part is found, its second put in its place; an
        // entry without ";" replaces nothing.
        const size_t split = entry.find(';');
        if (split == std::string::npos) continue;
        const size_t end = entry.find(';', split + 1);
        value = engine::text::replaceAll(
            value, entry.substr(0, split),
            entry.substr(split + 1, end == std::string::npos ? std::string::npos : end - split - 1));
    }
    if (engine::TextElement* text = TextOf(object())) text->setText(value);
}
