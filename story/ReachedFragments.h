#pragma once
// The dialogue fragments a reading reached, each id once. They are kept as the objects:
// making an id string and a set entry for each would cost more than the reading of it,
// and the tool's report counts them only.
#include "story/AJObj.h"

#include <set>
#include <string>
#include <vector>

class ReachedFragments {
  public:
    ReachedFragments() = default;
    // `fragments` name each id once.
    explicit ReachedFragments(std::vector<AJObjRef> fragments) : fragments_(std::move(fragments)) {}

    size_t size() const { return fragments_.size(); }
    bool empty() const { return fragments_.empty(); }
    std::set<std::string> ids() const {
        std::set<std::string> ids;
        for (const AJObjRef& fragment : fragments_)
            ids.emplace(fragment->Properties.Id);
        return ids;
    }

  private:
    std::vector<AJObjRef> fragments_;
};
