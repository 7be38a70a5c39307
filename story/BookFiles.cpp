/*
 * Parses the JSON text of a book's files into records and answers questions from them. A parse
 * error reaches the caller as a failed Result; the two flow readers also refuse a list holding an
 * object without a known kind, so later code can branch on the kind without checking it. String
 * lookup builds its indexes on demand: a table indexes its own texts, or its texts merged behind
 * another table's, and stamps from one shared counter mark each state.
 */
#include "story/BookFiles.h"

#include "engine/json/Json.h"
#include "story/ScriptText.h"

#include <algorithm>
#include <atomic>
#include <memory_resource>

namespace {

template <class T>
engine::Result<T> readRecord(std::string_view text, const engine::json::ReadOptions& options = {}) {
    T record;
    auto result = engine::json::read(text, record, options);
    if (!result) return engine::fail(result.error());
    return record;
}

// A file of flow objects is read into one storage its objects co-own (see AJObj.h). Its
// records take about half the file's size; the storage grows from there if they need more.
engine::json::ReadOptions flowStorage(std::string_view text) {
    engine::json::ReadOptions options;
    // The floor of 1024 also keeps the first size above zero, as the resource requires: a one-byte
    // text would otherwise give 1 / 2 = 0.
    options.storage =
        std::make_shared<std::pmr::monotonic_buffer_resource>(std::max<size_t>(text.size() / 2, 1024));
    return options;
}

// Every reader branches on an object's kind, so an object without one (no "EType", a number
// outside the kinds, or a null in the list) is a content error naming the object, never a
// guess.
engine::Result<void> requireKinds(const std::vector<AJObjPtr>& objects, const char* list) {
    // Stops at the first bad entry. Its zero-based index leads the message, as in "Objects[3]: ".
    for (size_t i = 0; i < objects.size(); ++i) {
        const AJObjPtr& object = objects[i];
        if (object && IsKnownKind(object->EType)) continue;
        const std::string where = std::string(list) + "[" + std::to_string(i) + "]: ";
        if (!object) return engine::fail(where + "a null where a flow object belongs");
        std::string name = object->Properties.Id.empty() ? "without an id"
                                                         : "\"" + std::string(object->Properties.Id) + "\"";
        if (!object->Type.empty()) name += " (type \"" + std::string(object->Type) + "\")";
        if (object->EType == NoKind)
            return engine::fail(where + "flow object " + name + " has no kind (\"EType\")");
        return engine::fail(where + "flow object " + name + " has the kind " +
                            std::to_string(static_cast<int>(object->EType)) +
                            ", which is no kind of flow object");
    }
    return {};
}

} // namespace

engine::Result<AJLinkerMeta> ReadBookMeta(std::string_view text) {
    return readRecord<AJLinkerMeta>(text);
}
engine::Result<AJLinkerOutputBase> ReadBookBase(std::string_view text) {
    auto base = readRecord<AJLinkerOutputBase>(text, flowStorage(text));
    if (!base) return base;
    if (auto kinds = requireKinds(base->SharedObjs, "SharedObjs"); !kinds) return engine::fail(kinds.error());
    return base;
}
engine::Result<AJLinkerOutputChapterFlow> ReadChapterFlow(std::string_view text) {
    auto flow = readRecord<AJLinkerOutputChapterFlow>(text, flowStorage(text));
    if (!flow) return flow;
    if (auto kinds = requireKinds(flow->Objects, "Objects"); !kinds) return engine::fail(kinds.error());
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
    // A list of "keys", "premium", "gems" starts at 2 and adds only "gems", converted. "keys"
    // alone also starts at 2, past its end, and adds nothing. The second name is skipped without
    // being looked at.
    size_t first = !ui.empty() && ui[0] == "keys" ? 2 : 0;
    for (size_t i = first; i < ui.size(); ++i)
        names.push_back(storytext::ConvertLowerCurNameToArticyName(ui[i]));
    return names;
}

std::optional<std::string> GetIntroLocationAID(const AJLinkerMeta& meta) {
    int place = meta.IntroLocation <= 0 ? 16 : meta.IntroLocation;
    // The default place 16 is index 15, so a meta with 15 locations or fewer gives no id. `place`
    // is at least 1 here, so the subscript below cannot go negative.
    if (static_cast<size_t>(place) > meta.Locations.size()) return std::nullopt;
    return meta.Locations[place - 1].AID;
}

// An object without pins has no successors. Targets keep the order of their connections, repeats
// included, and are copied into strings that do not depend on the object.
std::vector<std::string> SuccessorIds(const AJObj& object) {
    const auto& pins = IsContainer(object.EType) ? object.Properties.InputPins : object.Properties.OutputPins;
    std::vector<std::string> ids;
    if (!pins.empty())
        for (const AJConnection& connection : pins[0].Connections)
            ids.emplace_back(connection.Target);
    return ids;
}

const std::string* AJLocalizInJSONFile::Find(std::string_view key) const {
    // The index is made at the first lookup and again once the number of entries differs. An empty
    // table matches its empty index and goes straight to a failed find.
    if (index_.size() != Data.size()) {
        index_.clear();
        index_.reserve(Data.size());
        for (const auto& [name, text] : Data)
            index_.emplace(name, &text);
    }
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second;
}

// Counts from 1, so 0 is never handed out. Tables and merges draw from the same counter, and it is
// atomic so that two threads cannot get one number.
uint64_t AJLocalizInJSONFile::nextStamp() {
    static std::atomic<uint64_t> stamps{0};
    return ++stamps;
}

// The new stamp is for other tables: one merged behind this one recorded the old stamp in
// `firstStamp`, and the difference shows that its merge is stale.
void AJLocalizInJSONFile::dropIndexes() {
    index_.clear();
    merged_ = {};
    stamp_ = nextStamp();
}

// Holds pointers to the texts in both tables, not copies. With a=1 in `first` and a=2, b=3 here,
// the merge holds a=1 and b=3, because emplace leaves an existing key alone.
void AJLocalizInJSONFile::refreshMerged(const AJLocalizInJSONFile& first) const {
    merged_.index.clear();
    merged_.index.reserve(first.Data.size() + Data.size());
    // The first table's text wins for a key both have.
    for (const auto* table : {&first, this})
        for (const auto& [name, text] : table->Data)
            merged_.index.emplace(name, &text);
    // These record the state the merge was made from; the fresh version below marks the texts as
    // possibly changed for whoever kept the previous one.
    merged_.firstStamp = first.stamp_;
    merged_.firstSize = first.Data.size();
    merged_.ownSize = Data.size();
    merged_.version = nextStamp();
}

const std::string* AJLocalizInJSONFile::FindAfter(const AJLocalizInJSONFile& first, std::string_view key) const {
    if (!mergedIsCurrent(first)) refreshMerged(first);
    auto it = merged_.index.find(key);
    return it == merged_.index.end() ? nullptr : it->second;
}

// The shared table goes first, so its text beats the chapter's for a key in both. An unknown key
// still yields a valid reference, to NoBookString().
const std::string& BookContentFiles::GetBookLocalizString(std::string_view key) const {
    if (const std::string* text = ChapterStrings.FindAfter(SharedStrings, key)) return *text;
    return NoBookString();
}

uint64_t BookContentFiles::BookStringsVersion() const {
    return ChapterStrings.MergedVersion(SharedStrings);
}
