/*
 * Counts distinct flow objects, using a byte per table place and a hash set for the rest.
 */
#include "story/FlowObjectMarks.h"

bool FlowObjectMarks::Mark(const AJObjRef& object, const std::shared_ptr<const FlowTable>& table, uint32_t place) {
    if (table && table != table_) {
        // Runs before table_ is replaced, since at_ holds places of the old table.
        for (size_t at = 0; at < at_.size(); ++at)
            if (at_[at]) elsewhere_.insert(table_->at(static_cast<uint32_t>(at)));
        table_ = table;
        at_.assign(table->size(), 0);
    }
    bool marked = false;
    if (SitsAt(table_, place, object)) {
        // An object marked before this table came is found only in elsewhere_.
        marked = at_[place] || (!elsewhere_.empty() && elsewhere_.count(object));
        at_[place] = 1;
    } else {
        marked = !elsewhere_.insert(object).second;
    }
    count_ += !marked;
    return marked;
}

void FlowObjectMarks::Clear() {
    table_.reset();
    at_.clear();
    elsewhere_.clear();
    count_ = 0;
}
