// The slot pay table's parse (sheets of the backend stand-in) and the slot draws.
#include "economy/CSVLoader.h"
#include "economy/RewardsRandom.h"
#include "economy/SlotsManager.h"
#include "engine/base/Log.h"
#include "tests/foundation/UnitsFixture.h"
#include "tools/backend/RewardRoutes.h"

#include <deque>
#include <random>
#include <set>

namespace {

// Feeds sample sheets straight to the loader, with no page or download. The parsed prices and rows
// are static, in SlotsManager and CSVLoader, so tests read them there and must clear them between
// runs.
class PayTable : public units_test::UnitTest {
  protected:
    // The component belongs to the engine's object; this is only a pointer to it.
    CSVLoader* loader = &engine->createObject("Slots").addComponent<CSVLoader>();
    // Clears the static table and the draw source, which would otherwise carry over into the next
    // test.
    ~PayTable() override {
        SlotsManager::ResetForTests();
        RewardsRandom::Reset();
    }
    // Returns void so that ASSERT can be used. The loader's own result is not looked at here;
    // callers check the table it leaves.
    void parse(const std::string& id) {
        auto sheet = backend::samplePayTable(id);
        ASSERT_TRUE(sheet) << id;
        loader->ProsessCSV(*sheet);
    }
    // Symbols as plain numbers that compare and print easily: 0 is Joker, 1 Heart and 2 Ticket.
    static std::vector<int> symbols(const SlotTableData& row) {
        std::vector<int> out;
        for (SlotSymbol s : row.combination)
            out.push_back(static_cast<int>(s));
        return out;
    }
    // Ticket x1, heart x1, ticket x5, heart x5.
    static std::array<int, 4> pays(const SlotTableData& row) {
        // Relies on the ticket reward coming first and the heart reward second in each row,
        // whatever the sheet's column order.
        return {row.rewards[0].rewardValueX1, row.rewards[1].rewardValueX1, row.rewards[0].rewardValueX5,
                row.rewards[1].rewardValueX5};
    }
};

TEST_F(PayTable, GoodSheetGivesRangesPricesAndEveryCombinationUpToEnd) {
    parse("good");
    ASSERT_TRUE(SlotsManager::RangeValues);
    const RangeValues& r = *SlotsManager::RangeValues;
    // Both ends belong to the range: deciders 1 and 2 give Jokers, 3 to 6 Tickets and 7 to 10
    // Hearts.
    EXPECT_EQ(r.jokerWinsRange, (std::array<int, 2>{1, 2}));
    EXPECT_EQ(r.ticketsWinsRange, (std::array<int, 2>{3, 6}));
    EXPECT_EQ(r.heartsWinsRange, (std::array<int, 2>{7, 10}));
    EXPECT_EQ(r.rotationCyclesRange, (std::array<int, 2>{3, 9}));
    EXPECT_EQ(r.speenPriceX1.value, 30);
    EXPECT_EQ(r.speenPriceX1.shopSection, EShopSection::Hearts);
    EXPECT_EQ(r.speenPriceX5.value, 150);
    // 3 triples and the 24 other combinations; the row after "End" is not read.
    ASSERT_EQ(CSVLoader::SlotTableDataList.size(), 27u);
    EXPECT_EQ(symbols(CSVLoader::SlotTableDataList[0]), (std::vector<int>{0, 0, 0}));
    // Three Jokers pay 20 tickets and 100 hearts at x1, and five times that, 100 and 500, at x5.
    EXPECT_EQ(pays(CSVLoader::SlotTableDataList[0]), (std::array<int, 4>{20, 100, 100, 500}));
    // The set drops duplicates, so 27 entries from 27 rows mean that each of the 3 x 3 x 3
    // combinations occurs exactly once.
    std::set<std::vector<int>> seen;
    for (const SlotTableData& row : CSVLoader::SlotTableDataList) {
        seen.insert(symbols(row));
        EXPECT_NE(pays(row)[0], 999);
        EXPECT_EQ(row.rewards[0].slotItem, SlotSymbol::Ticket);
        EXPECT_EQ(row.rewards[1].slotItem, SlotSymbol::Heart);
    }
    EXPECT_EQ(seen.size(), 27u);
}

TEST_F(PayTable, SheetVariants) {
    struct Case {
        const char* id;
        std::vector<std::vector<int>> combinations;
        std::array<int, 4> firstPays;
    } cases[] = {
        // Columns in another order are read through the header.
        {"reordered", {{0, 0, 0}, {0, 1, 2}}, {20, 100, 100, 500}},
        // A "#" anywhere skips the line, a row too.
        {"comment-row", {{0, 0, 0}}, {7, 7, 7, 7}},
    };
    // There is no reset between the cases, so the single row expected of the second sheet also
    // shows that a parse replaces the earlier rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        parse(c.id);
        std::vector<std::vector<int>> combinations;
        for (const SlotTableData& row : CSVLoader::SlotTableDataList)
            combinations.push_back(symbols(row));
        EXPECT_EQ(combinations, c.combinations);
        ASSERT_FALSE(CSVLoader::SlotTableDataList.empty());
        EXPECT_EQ(pays(CSVLoader::SlotTableDataList[0]), c.firstPays);
    }
    // Parsed again because the loop ended on another sheet, and the prices and ranges checked next
    // are static.
    parse("reordered");
    EXPECT_EQ(SlotsManager::RangeValues->speenPriceX1.value, 30);
    EXPECT_EQ(SlotsManager::RangeValues->speenPriceX5.value, 150);
    EXPECT_EQ(SlotsManager::RangeValues->heartsWinsRange[1], 10);
}

TEST_F(PayTable, ABadSheetIsRefusedWholeAndTheLastGoodTableStays) {
    struct Case {
        const char* id;
        const char* line; // what the log names
    } cases[] = {
        {"unknown-section", "line 3"}, // a price in "Rubies"
        {"negative-cell", "line 5"},   // a reward of -125
        {"no-header", "line 2, before the header"},
        {"short-row", "line 6, fewer cells"}, // "3,Heart,Heart"
        {"empty-cells", "line 3"},            // a line of empty cells
        {"malformed", "line 2"},              // ranges and prices that are not numbers
    };
    // Once from an empty state, where a refused sheet must leave nothing behind, and once over a
    // good table, which must stay whole.
    for (bool withGoodTable : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + (withGoodTable ? " after a good sheet" : " first"));
            SlotsManager::ResetForTests();
            if (withGoodTable) parse("good");
            // Started after the good sheet is parsed, so it holds only what the refused sheet
            // logs.
            engine::log::Capture log;
            auto sheet = backend::samplePayTable(c.id);
            ASSERT_TRUE(sheet);
            EXPECT_FALSE(loader->ProsessCSV(*sheet));
            EXPECT_TRUE(log.contains(c.line)) << "the refusal names the line";
            if (withGoodTable) {
                // Stops before the dereferences below if the prices were lost.
                ASSERT_TRUE(SlotsManager::RangeValues) << "prices and rows of the good sheet";
                EXPECT_EQ(SlotsManager::RangeValues->speenPriceX1.value, 30);
                EXPECT_EQ(SlotsManager::RangeValues->speenPriceX1.shopSection, EShopSection::Hearts);
                EXPECT_EQ(CSVLoader::SlotTableDataList.size(), 27u);
            } else {
                EXPECT_FALSE(SlotsManager::RangeValues) << "no prices";
                EXPECT_TRUE(CSVLoader::SlotTableDataList.empty()) << "and no rows";
            }
        }
    }
}

TEST_F(PayTable, JackpotDrawsFollowTheRangeEnds) {
    parse("good"); // ends 2 (Jokers), 6 (Tickets), 10 (Hearts)
    // Covers each decider up to the last range end, so both sides of each border are tried: 2
    // gives Jokers and 3 Tickets, 6 Tickets and 7 Hearts.
    for (int decider = 1; decider <= 10; ++decider) {
        const std::array<int, 3> expected = decider <= 2   ? std::array<int, 3>{0, 0, 0}
                                            : decider <= 6 ? std::array<int, 3>{2, 2, 2}
                                                           : std::array<int, 3>{1, 1, 1};
        EXPECT_EQ(SlotsManager::GenerateJackPotArrayNumbers(decider), expected) << decider;
    }
    // Above 10 (the first of two draws) the result is never a triple.
    RewardsRandom::Seed(11);
    // Many seeded draws, since these rules must hold for whatever numbers come; the fixed seed
    // makes a failure repeatable.
    for (int i = 0; i < 300; ++i) {
        const std::array<int, 3> t = SlotsManager::GenerateNoneJackPotArrayNumbers();
        EXPECT_FALSE(t[0] == t[1] && t[1] == t[2]);
        const std::array<int, 3> cycles = SlotsManager::GenerateArrayUniqueRandomNumbers();
        // Compared in all three pairs, because unequal neighbours alone would let 3 4 3 through.
        EXPECT_TRUE(cycles[0] != cycles[1] && cycles[1] != cycles[2] && cycles[0] != cycles[2]);
        for (int c : cycles) {
            EXPECT_GE(c, 3);
            // The sheet's cycle range is 3 to 9 with the upper end left out, so 8 is the highest
            // draw.
            EXPECT_LE(c, 8);
        }
    }
    for (int decider : {11, 57, 100, 1, 7}) {
        // After the decider and the unused 50 comes the triple 1 1 1, which must be rejected when
        // the decider is above 10, and then 0 1 2, which is taken. With 1 or 7 the rest of the
        // script stays unread.
        std::deque<int> script{decider, 50, 1, 1, 1, 0, 1, 2};
        // Refers to this pass's script, so each pass installs a new source before drawing.
        RewardsRandom::intSource = [&script](int lo, int) {
            if (script.empty()) return lo;
            const int v = script.front();
            script.pop_front();
            return v;
        };
        const std::array<int, 3> t = SlotsManager::GenerateSlotCombination();
        // A triple must come out exactly when the decider is within the jackpot ranges: for 1 and
        // 7, but not for 11, 57 or 100.
        EXPECT_EQ(t[0] == t[1] && t[1] == t[2], decider <= 10) << decider;
    }
}

} // namespace
