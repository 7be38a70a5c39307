// The logger's gate, channel filter, prefixes and coloured lines; its scene form's tags and
// the on-screen log.
#include "foundation/OwnDebug.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/ui/TextElement.h"
#include "foundation/OwnLog.h"

#include <gtest/gtest.h>

namespace {

// Checks the logger by capturing the lines it writes: which calls pass the gate, how text is
// prefixed and formatted, and what the on-screen log adds. The gate depends on two process-wide
// settings, logAll and the current platform. This guard saves both when constructed and restores
// them at scope end, even when an assertion returns early. Create it before changing either
// setting, or the change leaks into later tests. A Capture must likewise exist before the calls
// whose lines are to be read.
struct LoggerState {
    LoggerState() : logAll(OwnDebug::logAll), platform(AppPlatform::Current()) {}
    ~LoggerState() {
        OwnDebug::logAll = logAll;
        AppPlatform::SetCurrent(platform);
    }
    bool logAll;
    RuntimePlatform platform;
};

// Keeps the order of writing and drops the levels, so a test can compare the whole output at once
// and look at levels separately.
std::vector<std::string> texts(const engine::log::Capture& capture) {
    std::vector<std::string> out;
    for (const auto& line : capture.lines())
        out.push_back(line.text);
    return out;
}

} // namespace

TEST(OwnDebug, ChannelsAndPlatforms) {
    LoggerState keep;
    struct Case {
        bool logAll;
        RuntimePlatform platform;
        int channel;
        bool plainWritten;
        bool warningsWritten;
    };
    // With logAll on, channels 0 to 2 pass and 3 is dropped, but warnings and errors ignore the
    // channel. With logAll off, nothing is written except on the two editor platforms.
    const Case cases[] = {
        {true, RuntimePlatform::Android, 0, true, true},
        {true, RuntimePlatform::Android, 1, true, true},
        {true, RuntimePlatform::IPhonePlayer, 2, true, true},
        {true, RuntimePlatform::Android, 3, false, true},
        {false, RuntimePlatform::Android, 0, false, false},
        {false, RuntimePlatform::Other, 0, false, false},
        {false, RuntimePlatform::WindowsEditor, 0, true, true},
        {false, RuntimePlatform::OSXEditor, 1, true, true},
    };
    for (const auto& c : cases) {
        OwnDebug::logAll = c.logAll;
        AppPlatform::SetCurrent(c.platform);
        // Made anew for each row, so lines from an earlier row cannot satisfy contains.
        engine::log::Capture capture;
        OwnDebug::Log("plain", c.channel);
        OwnDebug::LogWarning("warn");
        OwnDebug::LogError("err");
        EXPECT_EQ(capture.contains("plain"), c.plainWritten) << c.channel;
        EXPECT_EQ(capture.contains(engine::log::Level::Warning, "warn"), c.warningsWritten);
        EXPECT_EQ(capture.contains(engine::log::Level::Error, "err"), c.warningsWritten);
    }
}

TEST(OwnDebug, PrefixesAndFormattedLines) {
    LoggerState keep;
    OwnDebug::logAll = true;
    engine::log::Capture capture;
    OwnDebug::Log("abc");
    OwnDebug::LogWarning("abc");
    OwnDebug::LogError("abc");
    OwnDebug::LogFormat("{0} and {1}", {1, "two"});
    // A placeholder without a matching argument stays in the text as it is, so "{0}" is expected
    // back.
    OwnDebug::LogErrorFormat("bad {0}", {});
    // The colour tag is put around the finished line, so the prefix is inside it.
    OwnDebug::LogColor("abc", OwnDebug::yellow);
    OwnDebug::Log("");
    EXPECT_EQ(texts(capture),
              (std::vector<std::string>{"💬 abc", "⚠️ abc", "❗️ abc", "💬 1 and two", "❗️ bad {0}",
                                        "<color=yellow>💬 abc</color>", "💬 "}));
    EXPECT_EQ(capture.lines()[3].level, engine::log::Level::Info);
    EXPECT_EQ(capture.lines()[5].level, engine::log::Level::Info);
}

TEST(OwnDebug, TagsAreAddedSwitchedOffOnce) {
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    auto& logger = engine.createObject("Logger").addComponent<OwnDebug>();
    logger.AddTag("social");
    // Set by hand to show that adding the same tag again keeps its value; a new tag such as
    // "store" starts as false.
    logger.tags["social"] = true;
    logger.AddTag("social");
    logger.AddTag("store");
    EXPECT_EQ(logger.tags, (std::map<std::string, bool>{{"social", true}, {"store", false}}));
}

TEST(OwnLog, WritesTheConsoleLineAndAppendsToTheScreen) {
    LoggerState keep;
    OwnDebug::logAll = false; // the on-screen log has no gate
    AppPlatform::SetCurrent(RuntimePlatform::Android);
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    engine::Object& holder = engine.createObject("Log");
    auto& text = holder.addComponent<engine::Text>();
    auto& first = holder.addComponent<OwnLog>();
    first.log = &text;
    auto& second = engine.createObject("Another").addComponent<OwnLog>();
    // Both components exist before this frame runs, and Instance is read after it; the one added
    // first holds it.
    clock.step(1);
    EXPECT_EQ(OwnLog::Instance, &first) << "a later one does not replace the first";
    (void)second;

    engine::log::Capture capture;
    first.Log("m");
    first.LogWarning("abc");
    first.LogError("e");
    first.LogFormat("{0} of {1}", {2, 3});
    // Entries are appended, each opened by two line breaks. The screen uses its own letters M, W
    // and E, and a formatted message has its arguments filled in before it is added as M.
    EXPECT_EQ(text.text(), "\n\nM: m\n\n<color=\"yellow\">W</color>: abc\n\n<color=\"red\">E</color>: e\n\nM: 2 of 3");
    // The console lines appear although logAll is off on Android, a setting under which
    // OwnDebug::Log writes nothing.
    EXPECT_EQ(texts(capture), (std::vector<std::string>{"💬 m", "⚠️ abc", "❗️ e", "💬 2 of 3"}));
    EXPECT_EQ(capture.lines()[1].level, engine::log::Level::Warning);
    EXPECT_EQ(capture.lines()[2].level, engine::log::Level::Error);
}
