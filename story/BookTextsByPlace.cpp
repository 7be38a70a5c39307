/*
 * Answers what an object of a chapter says, who speaks it and what its option script is, from
 * arrays indexed by the object's place in the table. Requests pass through keeps(), which checks
 * the place and empties the arrays when the strings' version or the table's size changes. A yes
 * lets the caller fill or reuse its slot; a no makes it look the value up without storing it.
 * Texts and speakers are held as pointers into what the lookups returned, so those strings must
 * outlive the version they were read under.
 */
#include "story/BookTextsByPlace.h"

#include "story/ChoiceOptionScript.h"
#include "story/FlowTable.h"
#include "story/StorySeams.h"

bool BookTextsByPlace::keeps(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                             const AJObj& object) {
    // The range test has to come first, as at() is then asked only for places inside the table.
    if (place >= table.size() || table.at(place).get() != &object) return false;
    // Versions are never the same for two states of any sources, so one names the source too.
    const uint64_t version = strings.BookStringsVersion();
    if (version == 0) return false;
    // The arrays are emptied together, so they have one length and a place valid in one is valid
    // in the others. Slot pointers handed out earlier do not survive this.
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
    Texts texts;
    textsFor(strings, table, place, object, texts);
    return texts;
}

bool BookTextsByPlace::textsFor(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                const AJObj& object, Texts& out) {
    if (!keeps(strings, table, place, object)) {
        lookUp(strings, object, out);
        return false;
    }
    Texts& kept = texts_[place];
    // Text doubles as the "looked up" mark: lookUp stores an address even for an empty string, so
    // an object without text is not looked up again.
    if (!kept.Text) lookUp(strings, object, kept);
    out = kept;
    return true;
}

void BookTextsByPlace::lookUp(const IBookStrings& strings, const AJObj& object, Texts& texts) {
    const AJObjProps& props = object.Properties;
    texts.Text = &strings.GetBookLocalizString(props.Text);
    texts.StageDirections = &strings.GetBookLocalizString(props.StageDirections);
    texts.MenuText = &strings.GetBookLocalizString(props.MenuText);
    // A cheap hint and no proof: "rename" sets it too.
    texts.MayNamePlayer = texts.Text->find("name") != std::string::npos;
}

const std::string** BookTextsByPlace::speakerAt(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                                const AJObj& object) {
    return keeps(strings, table, place, object) ? &speakers_[place] : nullptr;
}

const AJMetaCharacterData** BookTextsByPlace::characterAt(const IBookStrings& strings, const FlowTable& table,
                                                          uint32_t place, const AJObj& object, uint64_t metaVersion) {
    if (metaVersion == 0 || !keeps(strings, table, place, object)) return nullptr;
    return characterSlot(place, metaVersion);
}

const AJMetaCharacterData** BookTextsByPlace::characterSlot(uint32_t place, uint64_t metaVersion) {
    if (metaVersion == 0) return nullptr;
    if (metaVersion != metaVersion_) {
        metaVersion_ = metaVersion;
        // Only the characters depend on the meta's state; texts, speakers and scripts stay.
        characters_.assign(texts_.size(), nullptr); // kept for every place of the table
    }
    return &characters_[place];
}

BookTextsByPlace::Line BookTextsByPlace::LineOf(const IBookStrings& strings, const FlowTable& table,
                                                uint32_t place, const AJObj& object) {
    Line line(nullptr, place);
    // The line keeps a bare pointer and its place, and does not run keeps() again. Ask it for the
    // speaker before this object is used with another version or table, or is destroyed.
    if (textsFor(strings, table, place, object, line.texts_)) line.kept_ = this;
    return line;
}

std::shared_ptr<const ChoiceOptionScript> BookTextsByPlace::OptionScript(const IBookStrings& strings,
                                                                         const FlowTable& table, uint32_t place,
                                                                         const AJObj& object) {
    return OptionOf(strings, table, place, object).Script;
}

ChoiceOption BookTextsByPlace::OptionOf(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                        const AJObj& object) {
    // The strings' version is asked once for both: a choice asks for every option at once.
    ChoiceOption option;
    if (!textsFor(strings, table, place, object, option.Texts)) {
        // Without a slot the script is parsed anew on each call and belongs to the caller alone.
        option.Script = std::make_shared<const ChoiceOptionScript>(*option.Texts.StageDirections);
        return option;
    }
    std::shared_ptr<const ChoiceOptionScript>& script = scripts_[place];
    // Callers share one parsed script; a caller still holding it keeps it alive after the arrays
    // are emptied.
    if (!script) script = std::make_shared<const ChoiceOptionScript>(*option.Texts.StageDirections);
    option.Script = script;
    return option;
}
