#pragma once
// Flow objects marked once each, as a reading meets them again and again: an object of the
// loaded chapter's table is marked by its place, without hashing; any other is kept as the
// object itself, held so that no other object can take its address. When the table
// changes, its marked objects move to the held ones, so a record the new table shares stays
// marked.
#include "story/AJObj.h"
#include "story/FlowTable.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class FlowObjectMarks {
  public:
    // True when `object` sits at `place` of `table`, where it is marked by place.
    static bool SitsAt(const std::shared_ptr<const FlowTable>& table, uint32_t place, const AJObjRef& object) {
        return table && place < table->size() && table->at(place) == object;
    }

    // Marks the object, found at `place` of `table` when it sits there; true when it was
    // marked already. A null table goes on with the last one.
    bool Mark(const AJObjRef& object, const std::shared_ptr<const FlowTable>& table, uint32_t place);
    // The objects marked.
    size_t Count() const { return count_; }
    // The table marks are kept by.
    const std::shared_ptr<const FlowTable>& Table() const { return table_; }
    void Clear();

  private:
    std::shared_ptr<const FlowTable> table_;
    std::vector<uint8_t> at_; // by place of table_
    std::unordered_set<AJObjRef> elsewhere_;
    size_t count_ = 0;
};
