#include "story/BookTextsByPlace.h"

bool BookTextsByPlace::keeps(const IBookStrings& strings, const std::shared_ptr<const FlowTable>& table,
                             uint32_t place) {
    if (!table || place >= table->size()) return false;
    const uint64_t version = strings.BookStringsVersion();
    if (version == 0) return false;
    if (table != table_ || &strings != strings_ || version != version_) {
        table_ = table;
        strings_ = &strings;
        version_ = version;
        texts_.assign(table->size(), Texts{});
        speakers_.assign(table->size(), nullptr);
    }
    return true;
}

const BookTextsByPlace::Texts& BookTextsByPlace::Of(const IBookStrings& strings,
                                                    const std::shared_ptr<const FlowTable>& table,
                                                    uint32_t place, const AJObj& object) {
    const bool kept = keeps(strings, table, place) && table->at(place).get() == &object;
    Texts& texts = kept ? texts_[place] : looked_;
    if (!kept || !texts.Text) {
        const AJObjProps& props = object.Properties;
        texts.Text = &strings.GetBookLocalizString(props.Text);
        texts.StageDirections = &strings.GetBookLocalizString(props.StageDirections);
        texts.MenuText = &strings.GetBookLocalizString(props.MenuText);
    }
    return texts;
}
