// The successors a reading keeps for its next choice view the flow table's own list: the view
// must stay sound once the chapter's table is replaced, and a copied list must replace it.
#include "FlowBuilders.h"
#include "story/BookFileRecords.h"
#include "story/ReachedBranches.h"

#include <gtest/gtest.h>

using namespace flowtest;

namespace {

std::vector<std::string> idsOf(const std::vector<AJObjRef>& list) {
    std::vector<std::string> ids;
    for (const AJObjRef& object : list) ids.emplace_back(object->Properties.Id);
    return ids;
}

} // namespace

TEST(ReachedBranches, AViewedListOutlivesItsTableAndACopyReplacesIt) {
    ReachedBranches reached;
    {
        AJLinkerOutputChapterFlow chapter;
        for (AJObj object : {fragment("a", "D", {"b", "c"}), fragment("b", "D", {}), fragment("c", "D", {})})
            chapter.Objects.push_back(std::make_shared<AJObj>(std::move(object)));
        const auto table = FlowTable::Of(chapter, AJLinkerOutputBase{});
        reached.View(table, table->branches(table->find("a")));
    } // the chapter and every other holder of its table are gone
    EXPECT_EQ(idsOf(reached.List()), (std::vector<std::string>{"b", "c"}));

    const auto loose = std::make_shared<const AJObj>(fragment("w", "D", {}));
    reached.Keep({loose});
    EXPECT_EQ(idsOf(reached.List()), (std::vector<std::string>{"w"}));
    EXPECT_EQ(reached.size(), 1u);
}
