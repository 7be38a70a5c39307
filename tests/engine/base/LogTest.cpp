#include "engine/base/Log.h"
#include "engine/base/Result.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, CaptureRecordsLevelsAndRestoresThePreviousSink) {
    std::vector<std::string> outer;
    auto previous = log::setSink([&](log::Level, std::string_view text) { outer.emplace_back(text); });
    {
        log::Capture capture;
        log::info("hello");
        log::error("boom 42");
        EXPECT_TRUE(capture.contains("hello"));
        EXPECT_TRUE(capture.contains(log::Level::Error, "42"));
        EXPECT_FALSE(capture.contains(log::Level::Warning, "42"));
        EXPECT_EQ(capture.lines().size(), 2u);
    }
    log::info("after");
    log::setSink(previous);
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], "after");
}

TEST(Result, CarriesValueOrError) {
    Result<int> good = 5;
    Result<int> bad = fail("no");
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 5);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "no");
    Result<void> done;
    EXPECT_TRUE(done.ok());
}
