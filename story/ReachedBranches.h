#pragma once
// The successors of the object a reading last reached, kept for its choice to be built (again
// after a purchase). Most objects hand out their flow table's own list: that list is viewed,
// not copied, with the table held so that the view stays sound after a chapter reload. Any
// other list (an object of an earlier table, a shortened wardrobe list) is copied.
#include "story/AJObj.h"
#include "story/FlowTable.h"

#include <memory>
#include <vector>

class ReachedBranches {
  public:
    // `list` must be one of `table`'s own lists.
    void View(const std::shared_ptr<const FlowTable>& table, const std::vector<AJObjRef>& list) {
        if (table_ != table) table_ = table;
        view_ = &list;
        own_.clear();
    }
    void Keep(std::vector<AJObjRef> list) {
        own_ = std::move(list);
        view_ = nullptr;
    }
    const std::vector<AJObjRef>& List() const { return view_ ? *view_ : own_; }
    size_t size() const { return List().size(); }

  private:
    std::shared_ptr<const FlowTable> table_;
    const std::vector<AJObjRef>* view_ = nullptr; // into table_, or null for own_
    std::vector<AJObjRef> own_;
};
