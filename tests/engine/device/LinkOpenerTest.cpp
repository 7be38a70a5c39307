/*
 * Checks which link addresses are accepted, what command they turn into and what happens when a
 * program cannot start. An address has to pass the URL check first; an accepted one becomes an
 * argument list of xdg-open and the address, and a refused one is recorded under another call
 * kind. The device keeps both kinds in one ordered call log, which the tests read afterwards. Test
 * mode is switched on before the accepted links are opened, so their calls can be examined without
 * starting the opener.
 */
#include "engine/device/LinkOpener.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"

#include <gtest/gtest.h>

using engine::DeviceCallKind;

TEST(LinkOpener, OnlyAbsoluteHttpAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.com/terms.pdf", true},
        {"HTTP://Example.com", true},
        {"http://localhost:8080/a?b=1#c", true},
        {"https://user@example.com/p", true},
        {"https://example.com/$(touch${IFS}x);`id`|&>", true}, // harmless without a shell
        {"", false},
        {"example.com/terms.pdf", false},
        {"/etc/passwd", false},
        {"../index.html", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com/x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"https://user@/p", false},
        {"https://:443/", false},
        {"http:/example.com", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n--help", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine::isOpenableUrl(c.url), c.openable);
    }
}

TEST(LinkOpener, OpenerGetsTheAddressAsItsOneArgument) {
    engine::Device device;
    device.setTestMode(true);
    const std::string urls[] = {
        "https://example.com/privacy.pdf",
        "https://example.com/a b", // a space: refused, never split into two arguments
        "https://example.com/?q=$(reboot)&x=`id`;rm${IFS}-rf",
    };
    engine::log::Capture log;
    ASSERT_TRUE(device.openLink(urls[0]));
    EXPECT_FALSE(device.openLink(urls[1]));
    ASSERT_TRUE(device.openLink(urls[2]));

    // Three calls are logged but only two count as OpenLink: the refused address with the space
    // holds index 1, so the accepted ones are at 0 and 2.
    ASSERT_EQ(device.log().count(DeviceCallKind::OpenLink), 2u);
    EXPECT_EQ(device.log().calls()[0].args, (std::vector<std::string>{"xdg-open", urls[0]}));
    EXPECT_EQ(device.log().calls()[2].args, (std::vector<std::string>{"xdg-open", urls[2]}));
    EXPECT_EQ(engine::linkOpenerArguments(urls[2]), device.log().calls()[2].args);
}

TEST(LinkOpener, RefusedAddressIsRecordedAndNothingIsStarted) {
    engine::Device device; // not in test mode: an accepted address would really start the opener
    engine::log::Capture log;
    // These fail on the scheme: the first has the wrong one, the other two have none.
    for (const char* url : {"file:///etc/passwd", "relative/page.html", "xdg-open; id"}) {
        SCOPED_TRACE(url);
        auto result = device.openLink(url);
        EXPECT_FALSE(result);
        const auto* call = device.log().last(DeviceCallKind::OpenLinkRefused);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->args, (std::vector<std::string>{url}));
    }
    EXPECT_EQ(device.log().count(DeviceCallKind::OpenLink), 0u);
    EXPECT_TRUE(log.contains(engine::log::Level::Warning, "file:///etc/passwd"));
}

TEST(LinkOpener, SpawnReportsAProgramThatCannotStart) {
    EXPECT_TRUE(engine::spawnDetached({"true"}));
    // The failure has to come back to the caller, with the program's name in the error text,
    // although the child is detached.
    auto missing = engine::spawnDetached({"stories-no-such-program", "https://example.com"});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("stories-no-such-program"), std::string::npos);
    // An empty argument list names no program to run, so it is an error as well.
    EXPECT_FALSE(engine::spawnDetached({}));
}
