// Time stamps past 2038 and implausible server times: the clock refuses a backend time it
// cannot trust, counts in 64 bits, and the save's stamp keeps the newer copy of the save.
#include "FoundationTestSupport.h"

#include "engine/base/Log.h"
#include "foundation/GlobalTime.h"
#include "foundation/SaveLoadSystem.h"

#include <gtest/gtest.h>

#include <climits>

using namespace foundation_test;
using engine::DateTime;
using engine::DateTimeKind;

namespace {

// Midnight UTC at the start of the given day, so unixAt(2040) is 2208988800, already above the
// 32-bit limit of 2147483647.
int64_t unixAt(int year, int month = 1, int day = 1) {
    return DateTime(year, month, day, 0, 0, 0, 0, DateTimeKind::Utc).toUnixSeconds();
}

// The text is spliced in without escaping, so it must hold no quotes or backslashes.
std::string timeReply(const std::string& datetime) {
    return R"({"datetime":")" + datetime + R"("})";
}

} // namespace

// Both limits are tested from each side: the first second of 2020 passes and the second before it
// fails. Fifty years from the device clock ends at 2074-03-10 08:15:30, so 08:00 that day passes
// and 09:00 fails.
TEST(ServerTimeAcceptance, ATimeBefore2020OrFiftyYearsAheadIsRefused) {
    struct Case {
        const char* datetime;
        bool accepted;
    };
    // The device clock stands at 2024-03-10 08:15:30 UTC.
    const Case cases[] = {
        {"2024-03-10T09:00:00Z", true},
        {"2020-01-01T00:00:00Z", true},
        {"2019-12-31T23:59:59Z", false},
        {"1970-01-01T00:00:00Z", false},
        {"2074-03-10T08:00:00Z", true}, // just inside fifty years
        {"2074-03-10T09:00:00Z", false},
        {"2100-01-01T00:00:00Z", false},
        {"9999-12-31T23:59:59Z", false},
    };
    // A new world and clock for each case keep an accepted time from leaking into the next one.
    // The log capture must exist before the reply is handled, or the refusal's error line would be
    // missed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.datetime);
        PinnedWorld world;
        GlobalTime clock;
        engine::log::Capture capture;
        clock.OnTimeReply(true, timeReply(c.datetime));
        EXPECT_EQ(clock.IsTimeLodaed, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(clock.CurrentDate(), unixAt(2024, 3, 10) + (8 * 3600 + 15 * 60 + 30))
                << "the device clock serves";
            EXPECT_TRUE(capture.contains("Error: "));
        }
    }
}

TEST(ServerTimeAcceptance, SecondsPast2038CountIn64Bits) {
    PinnedWorld world;
    world.clock().setUtcNow(DateTime(2040, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    GlobalTime clock;
    clock.OnTimeReply(true, timeReply("2040-06-01T00:00:00Z"));
    ASSERT_TRUE(clock.IsTimeLodaed);
    EXPECT_EQ(clock.CurrentDate(), unixAt(2040, 6, 1));
    EXPECT_GT(GlobalTime::CurrentUnixSeconds(), int64_t(INT_MAX));
}

namespace {

// The stamp is passed as text and written unquoted, so a case can supply a negative wrapped
// number. The hearts count marks which copy a loaded save came from.
std::string saveWithStamp(int hearts, const std::string& stamp) {
    return R"({"Currencies":{"Hearts":)" + std::to_string(hearts) +
           R"(,"Tickets":1},"Stats":{"EnglishLanguage":true,"Language":10},"TimeSave":)" + stamp + "}";
}

class SaveStampTest : public ::testing::Test {
  protected:
    SaveStampTest() : settings(memorySettings()) {
        // The links keep a pointer to the fixture's own cloud, which is declared before them and
        // so outlives them.
        links.cloudSaveController = &cloud;
        links.catalogue = [] { return SaveCatalogueValues(); };
    }
    PinnedWorld world;
    engine::StoredSettings settings;
    RecordingCloud cloud;
    SaveSystemLinks links;
};

} // namespace

// Wrapping takes 2^32 off the stamp: 2208988800 becomes -2085978496. Compared as signed numbers,
// that would lose to the 2037 stamp of 2114380800, yet the third case expects the local copy to
// win. In the fourth, both stamps wrap and the cloud's stays 60 higher, so it wins.
TEST_F(SaveStampTest, TheNewerCopyWinsAcross2038) {
    const int64_t y2040 = unixAt(2040), y2037 = unixAt(2037);
    struct Case {
        const char* what;
        std::string localStamp;
        std::string cloudStamp;
        int expectedHearts; // 11 local, 22 cloud
    };
    const Case cases[] = {
        {"local after 2038, cloud before", std::to_string(y2040), std::to_string(y2037), 11},
        {"cloud after 2038, local before", std::to_string(y2037), std::to_string(y2040), 22},
        // An earlier version stored the stamp in 32 bits: past 2038 it wrapped negative.
        {"local wrapped 32-bit stamp, cloud before 2038", std::to_string(int32_t(uint32_t(y2040))),
         std::to_string(y2037), 11},
        {"both wrapped, cloud newer", std::to_string(int32_t(uint32_t(y2040))),
         std::to_string(int32_t(uint32_t(y2040 + 60))), 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are shared by all the cases, so they are emptied before the next local copy
        // is stored.
        settings.deleteAll();
        settings.setString("Data", saveWithStamp(11, c.localStamp));
        SaveLoadSystem system(settings, links);
        // The cloud copy goes in first and the local text second; Hearts, read after both, tells
        // which one was kept.
        system.CloudSaveLoaded(saveWithStamp(22, c.cloudStamp));
        system.AfterLoad(settings.getString("Data"));
        EXPECT_EQ(system.Hearts, c.expectedHearts);
    }
}

TEST_F(SaveStampTest, ASaveAfter2038StampsAndReadsBackIn64Bits) {
    world.clock().setUtcNow(DateTime(2040, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    SaveLoadSystem system(settings, links);
    system.AfterLoad("");
    system.Save(false);
    EXPECT_EQ(system.Data.TimeSave, unixAt(2040));
    const std::string text = settings.getString("Data");
    EXPECT_NE(text.find("\"TimeSave\":" + std::to_string(unixAt(2040))), std::string::npos) << text;

    // A second system reads the text back, so the stamp is checked after passing through the
    // parser and not just in the memory of the system that wrote it.
    SaveLoadSystem again(settings, links);
    again.AfterLoad(text);
    EXPECT_EQ(again.Data.TimeSave, unixAt(2040));
}
