#include "story/BookFiles.h"

#include "engine/json/Json.h"
#include "story/ScriptText.h"

namespace {

template <class T> engine::Result<T> readRecord(std::string_view text) {
    T record;
    auto result = engine::json::read(text, record);
    if (!result) return engine::fail(result.error());
    return record;
}

// A null in an object list reads as an object with every field at its default, as in a
// list of plain records.
void fillNulls(std::vector<AJObjPtr>& objects) {
    for (AJObjPtr& object : objects)
        if (!object) object = std::make_shared<AJObj>();
}

} // namespace

engine::Result<AJLinkerMeta> ReadBookMeta(std::string_view text) {
    return readRecord<AJLinkerMeta>(text);
}
engine::Result<AJLinkerOutputBase> ReadBookBase(std::string_view text) {
    auto base = readRecord<AJLinkerOutputBase>(text);
    if (base) fillNulls(base->SharedObjs);
    return base;
}
engine::Result<AJLinkerOutputChapterFlow> ReadChapterFlow(std::string_view text) {
    auto flow = readRecord<AJLinkerOutputChapterFlow>(text);
    if (flow) fillNulls(flow->Objects);
    return flow;
}
engine::Result<AJLocalizInJSONFile> ReadBookStrings(std::string_view text) {
    return readRecord<AJLocalizInJSONFile>(text);
}
engine::Result<AJGridAssetJSON> ReadAssetGrid(std::string_view text) {
    return readRecord<AJGridAssetJSON>(text);
}

std::vector<std::string> GetBookCurrenciesVars(const AJLinkerMeta& meta) {
    std::vector<std::string> names = {"Currency.Keys", "Currency.Premium"};
    const auto& ui = meta.CurrenciesInOrderOfUI;
    size_t first = !ui.empty() && ui[0] == "keys" ? 2 : 0;
    for (size_t i = first; i < ui.size(); ++i)
        names.push_back(storytext::ConvertLowerCurNameToArticyName(ui[i]));
    return names;
}

std::optional<std::string> GetIntroLocationAID(const AJLinkerMeta& meta) {
    int place = meta.IntroLocation <= 0 ? 16 : meta.IntroLocation;
    if (static_cast<size_t>(place) > meta.Locations.size()) return std::nullopt;
    return meta.Locations[place - 1].AID;
}

std::vector<std::string> SuccessorIds(const AJObj& object) {
    const auto& pins = IsContainer(object.EType) ? object.Properties.InputPins : object.Properties.OutputPins;
    std::vector<std::string> ids;
    if (!pins.empty())
        for (const AJConnection& connection : pins[0].Connections)
            ids.push_back(connection.Target);
    return ids;
}

std::string BookContentFiles::GetBookLocalizString(const std::string& key) const {
    if (auto it = SharedStrings.Data.find(key); it != SharedStrings.Data.end()) return it->second;
    if (auto it = ChapterStrings.Data.find(key); it != ChapterStrings.Data.end()) return it->second;
    return "";
}
