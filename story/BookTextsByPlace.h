#pragma once
// The book strings of a chapter's objects, looked up once per object and kept by its place
// in the chapter's table (each table keeps its own): a reading asks for a line's texts
// every time it passes the line. They are kept for one state of the strings, named by the
// source's version; another state starts them again. An object asked for at a place that
// is not its own, or a source that cannot tell its version, is looked up every time.
#include "story/AJObj.h"
#include "story/BookObjectTexts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AJMetaCharacterData;
struct ChoiceOption;
struct ChoiceOptionScript;
class FlowTable;
class IBookStrings;

class BookTextsByPlace {
  public:
    using Texts = BookObjectTexts;

    // The texts of `object`, which sits at `place` of `table` (or NotInTable).
    Texts Of(const IBookStrings& strings, const FlowTable& table, uint32_t place, const AJObj& object);

    // The speaker's display name of `object`, at `place` of `table`: `lookUp` makes it (and
    // may throw, keeping nothing) the first time.
    template <class LookUp>
    const std::string& SpeakerName(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                   const AJObj& object, LookUp&& lookUp) {
        const std::string** kept = speakerAt(strings, table, place, object);
        if (!kept) return lookUp();
        if (!*kept) *kept = &lookUp();
        return **kept;
    }

    // The meta character speaking `object`, at `place` of `table`, kept for the meta's state
    // `metaVersion` (0: kept never): `lookUp` finds it the first time; none is not kept.
    template <class LookUp>
    const AJMetaCharacterData* SpeakerCharacter(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                                const AJObj& object, uint64_t metaVersion, LookUp&& lookUp) {
        const AJMetaCharacterData** kept = characterAt(strings, table, place, object, metaVersion);
        if (!kept) return lookUp();
        if (!*kept) *kept = lookUp();
        return *kept;
    }

    // The option script read from the stage directions of `object`, at `place` of `table`.
    std::shared_ptr<const ChoiceOptionScript> OptionScript(const IBookStrings& strings, const FlowTable& table,
                                                           uint32_t place, const AJObj& object);
    // Both of a choice's option: its texts and the script read from its stage directions.
    ChoiceOption OptionOf(const IBookStrings& strings, const FlowTable& table, uint32_t place, const AJObj& object);

  private:
    static void lookUp(const IBookStrings& strings, const AJObj& object, Texts& texts);
    bool keeps(const IBookStrings& strings, const FlowTable& table, uint32_t place, const AJObj& object);
    const std::string** speakerAt(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                  const AJObj& object);

    const AJMetaCharacterData** characterAt(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                            const AJObj& object, uint64_t metaVersion);

    uint64_t version_ = 0;
    uint64_t metaVersion_ = 0;
    std::vector<Texts> texts_;                 // by place; Text null until looked up
    std::vector<const std::string*> speakers_; // by place; null until looked up
    std::vector<const AJMetaCharacterData*> characters_; // by place, for metaVersion_; null until found
    std::vector<std::shared_ptr<const ChoiceOptionScript>> scripts_; // by place; null until read
};
