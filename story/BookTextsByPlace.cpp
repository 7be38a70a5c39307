#include "story/BookTextsByPlace.h"

#include "story/ChoiceOptionScript.h"
#include "story/FlowTable.h"
#include "story/StorySeams.h"

bool BookTextsByPlace::keeps(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                             const AJObj& object) {
    if (place >= table.size() || table.at(place).get() != &object) return false;
    // Versions are never the same for two states of any sources, so one names the source too.
    const uint64_t version = strings.BookStringsVersion();
    if (version == 0) return false;
    if (version != version_ || texts_.size() != table.size()) {
        version_ = version;
        texts_.assign(table.size(), Texts{});
        speakers_.assign(table.size(), nullptr);
        scripts_.assign(table.size(), nullptr);
        characters_.assign(table.size(), nullptr);
    }
    return true;
}

BookTextsByPlace::Texts BookTextsByPlace::Of(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                             const AJObj& object) {
    Texts looked;
    const bool kept = keeps(strings, table, place, object);
    Texts& texts = kept ? texts_[place] : looked;
    if (!texts.Text) {
        const AJObjProps& props = object.Properties;
        texts.Text = &strings.GetBookLocalizString(props.Text);
        texts.StageDirections = &strings.GetBookLocalizString(props.StageDirections);
        texts.MenuText = &strings.GetBookLocalizString(props.MenuText);
        texts.MayNamePlayer = texts.Text->find("name") != std::string::npos;
    }
    return texts;
}

const std::string** BookTextsByPlace::speakerAt(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                                const AJObj& object) {
    return keeps(strings, table, place, object) ? &speakers_[place] : nullptr;
}

const AJMetaCharacterData** BookTextsByPlace::characterAt(const IBookStrings& strings, const FlowTable& table,
                                                          uint32_t place, const AJObj& object, uint64_t metaVersion) {
    if (metaVersion == 0 || !keeps(strings, table, place, object)) return nullptr;
    if (metaVersion != metaVersion_) {
        metaVersion_ = metaVersion;
        characters_.assign(table.size(), nullptr);
    }
    return &characters_[place];
}

std::shared_ptr<const ChoiceOptionScript> BookTextsByPlace::OptionScript(const IBookStrings& strings,
                                                                         const FlowTable& table, uint32_t place,
                                                                         const AJObj& object) {
    if (!keeps(strings, table, place, object))
        return std::make_shared<const ChoiceOptionScript>(strings.GetBookLocalizString(object.Properties.StageDirections));
    std::shared_ptr<const ChoiceOptionScript>& kept = scripts_[place];
    if (!kept) kept = std::make_shared<const ChoiceOptionScript>(*Of(strings, table, place, object).StageDirections);
    return kept;
}
