/*
 * Checks how log lines reach the current sink and how a Result holds either a value or an error.
 * The log tests share one process-wide sink: they install a lambda that records into local
 * vectors, write lines, and put the earlier sink back before comparing those vectors. The restore
 * is needed because the lambdas hold references to locals that die with the test.
 */
#include "engine/base/Log.h"
#include "engine/base/Result.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace engine;

TEST(Log, CaptureRecordsLevelsAndRestoresThePreviousSink) {
    std::vector<std::string> outer;
    auto previous = log::setSink([&](log::Level, std::string_view text) { outer.emplace_back(text); });
    {
        // Takes over from the outer sink until the block closes, so "hello" and "boom 42" never
        // reach outer, which ends up holding just "after".
        log::Capture capture;
        log::info("hello");
        log::error("boom 42");
        EXPECT_TRUE(capture.contains("hello"));
        EXPECT_TRUE(capture.contains(log::Level::Error, "42"));
        EXPECT_FALSE(capture.contains(log::Level::Warning, "42"));
        EXPECT_EQ(capture.lines().size(), 2u);
    }
    log::info("after");
    // Must come before the ASSERT below: a failing ASSERT leaves the test at once and would keep a
    // sink that refers to a dead vector.
    log::setSink(previous);
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], "after");
}

TEST(Log, EveryThreadFollowsTheSinkAndASinkWritingOrReplacedWhileWritingStaysWhole) {
    std::mutex mutex;
    std::vector<std::string> first, second;
    log::Sink toSecond = [&](log::Level, std::string_view text) {
        std::lock_guard lock(mutex);
        second.emplace_back(text);
    };
    auto previous = log::setSink([&](log::Level, std::string_view text) {
        {
            // The lock ends with this inner block. The "nested" line calls this same lambda again
            // on the same thread, which would hang on a mutex still held.
            std::lock_guard lock(mutex);
            first.emplace_back(text);
        }
        if (text == "nested") log::info("from inside"); // a line of the sink's own
        if (text == "swap") {
            // The running lambda is no longer the installed one, yet its captures are used again
            // below, so it has to stay alive until it returns.
            log::setSink(toSecond); // replaced while it writes, then writing on
            log::info("after the swap");
            std::lock_guard lock(mutex);
            first.emplace_back("still whole");
        }
    });
    // A thread that wrote to the first sink writes its next line to the second.
    std::promise<void> wrote, swapped;
    std::thread worker([&] {
        log::info("worker one");
        wrote.set_value();
        // Holds the worker back until main has swapped the sinks, which fixes the order of lines
        // in both vectors.
        swapped.get_future().wait();
        log::info("worker two");
    });
    wrote.get_future().wait();
    log::info("nested");
    log::info("swap");
    log::info("main after");
    swapped.set_value();
    worker.join();
    log::setSink(previous);
    EXPECT_EQ(first, (std::vector<std::string>{"worker one", "nested", "from inside", "swap", "still whole"}));
    EXPECT_EQ(second, (std::vector<std::string>{"after the swap", "main after", "worker two"}));
}

TEST(Log, ASinkIsCalledOnlyForTheLevelsItWants) {
    const std::vector<log::Level> levels{log::Level::Info, log::Level::Warning, log::Level::Error};
    for (log::Level least : levels) {
        std::vector<log::Level> got;
        // With least at Warning, the Info line is dropped before the lambda runs, and got ends as
        // Warning, Error.
        auto previous = log::setSink([&](log::Level level, std::string_view) { got.push_back(level); }, least);
        std::vector<log::Level> expected;
        for (log::Level level : levels) {
            EXPECT_EQ(log::wanted(level), level >= least);
            log::write(level, "line");
            if (level >= least) expected.push_back(level);
        }
        {
            log::Capture capture; // a sink put in place meanwhile takes every line
            EXPECT_TRUE(log::wanted(log::Level::Info));
            log::info("captured");
            EXPECT_TRUE(capture.contains(log::Level::Info, "captured"));
        }
        log::setSink(previous);
        EXPECT_EQ(got, expected);
    }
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
