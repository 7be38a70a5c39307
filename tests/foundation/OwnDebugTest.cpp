// The logger's gate, channel filter, prefixes and coloured lines.
#include "foundation/OwnDebug.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

struct LoggerState {
    LoggerState() : logAll(OwnDebug::logAll), platform(AppPlatform::Current()) {}
    ~LoggerState() {
        OwnDebug::logAll = logAll;
        AppPlatform::SetCurrent(platform);
    }
    bool logAll;
    RuntimePlatform platform;
};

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
    OwnDebug::LogErrorFormat("bad {0}", {});
    OwnDebug::LogColor("abc", OwnDebug::yellow);
    OwnDebug::Log("");
    EXPECT_EQ(texts(capture),
              (std::vector<std::string>{"💬 abc", "⚠️ abc", "❗️ abc", "💬 1 and two", "❗️ bad {0}",
                                        "<color=yellow>💬 abc</color>", "💬 "}));
    EXPECT_EQ(capture.lines()[3].level, engine::log::Level::Info);
    EXPECT_EQ(capture.lines()[5].level, engine::log::Level::Info);
}
