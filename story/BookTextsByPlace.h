#pragma once
// The book strings of the loaded chapter's objects, looked up once per object and kept by
// its place in the chapter's table: a reading asks for a line's texts every time it passes
// the line. They are kept for one table and one state of the strings (the source's
// version); either changing starts them again. An object of no place, or a source that
// cannot tell its version, is looked up every time.
#include "story/AJObj.h"
#include "story/BookObjectTexts.h"
#include "story/FlowTable.h"
#include "story/StorySeams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BookTextsByPlace {
  public:
    using Texts = BookObjectTexts;

    // The texts of `object`, which sits at `place` of `table` (or NotInTable).
    const Texts& Of(const IBookStrings& strings, const std::shared_ptr<const FlowTable>& table, uint32_t place,
                    const AJObj& object);

    // The speaker's display name of `object`, at `place` of `table`: `lookUp` makes it (and
    // may throw, keeping nothing) the first time.
    template <class LookUp>
    const std::string& SpeakerName(const IBookStrings& strings, const std::shared_ptr<const FlowTable>& table,
                                   uint32_t place, const AJObj& object, LookUp&& lookUp) {
        if (!keeps(strings, table, place) || table->at(place).get() != &object) return lookUp();
        const std::string*& kept = speakers_[place];
        if (!kept) kept = &lookUp();
        return *kept;
    }

  private:
    bool keeps(const IBookStrings& strings, const std::shared_ptr<const FlowTable>& table, uint32_t place);

    std::shared_ptr<const FlowTable> table_; // held, so that no other table takes its address
    const IBookStrings* strings_ = nullptr;
    uint64_t version_ = 0;
    std::vector<Texts> texts_;                 // by place; Text null until looked up
    std::vector<const std::string*> speakers_; // by place; null until looked up
    Texts looked_;                             // the last texts looked up without a place
};
