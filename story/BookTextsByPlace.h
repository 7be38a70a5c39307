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

    // The option script read from the stage directions of `object`, at `place` of `table`.
    std::shared_ptr<const ChoiceOptionScript> OptionScript(const IBookStrings& strings, const FlowTable& table,
                                                           uint32_t place, const AJObj& object);

  private:
    bool keeps(const IBookStrings& strings, const FlowTable& table, uint32_t place, const AJObj& object);
    const std::string** speakerAt(const IBookStrings& strings, const FlowTable& table, uint32_t place,
                                  const AJObj& object);

    uint64_t version_ = 0;
    std::vector<Texts> texts_;                 // by place; Text null until looked up
    std::vector<const std::string*> speakers_; // by place; null until looked up
    std::vector<std::shared_ptr<const ChoiceOptionScript>> scripts_; // by place; null until read
};
