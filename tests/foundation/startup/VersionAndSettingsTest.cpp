// The start-up's pure rules: the minimum-version rule, the version file, the edition
// questions and the settings file.
#include "foundation/startup/Edition.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameServices.h"
#include "foundation/startup/GameSettings.h"
#include "foundation/startup/InitStart.h"
#include "foundation/startup/SaverLoaderObjectBase.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules that decide whether the start may go on, mostly with tables of inputs and no
// frames or network. The rules form a chain: the application id tells the edition, the edition and
// the tester flag choose a key, the key finds a minimum version in the version file, and that is
// compared with the app's own. The settings file is tested beside them. The last test works
// through shared process state and has to put it back.
TEST(NeedUpdate, ComparesMajorThenMinorThenPatch) {
    struct Case {
        const char* app;
        const char* min;
        bool need;
    } cases[] = {
        {"1.3.9", "1.4.0", true},  {"2.0.0", "1.5.0", false}, {"1.5.0", "1.4.9", false},
        {"2.0.0", "2.0.0", false}, {"1.4.2", "1.4.2", false}, {"1.10.0", "1.9.5", false},
        {"1.4.1", "1.4.2", true},  {"0.9", "1.0", true},      {"1.2.7", "1.2", false},
        {"1.1.9", "1.2", true},    {"1", "1.0.1", true},      {"3.0.0", "10.0.0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InitStart::NeedUpdate(c.app, c.min), c.need) << c.app << " vs " << c.min;
}

TEST(NeedUpdate, UnreadableVersionsLetTheStartGoOn) {
    for (const char* bad : {"", "1.x.0", "beta", "1..2", "-1.0"}) {
        // A readable low version would need an update to 9.9.9, so a false here shows that the bad
        // text was refused and not read as zero.
        EXPECT_FALSE(InitStart::NeedUpdate(bad, "9.9.9")) << bad;
        EXPECT_FALSE(InitStart::NeedUpdate("1.0.0", bad)) << bad;
    }
}

TEST(VersionFile, ReadsItemsInOrderAndRefusesBadShapes) {
    auto read = SaverLoaderObjectBase::FromJson(
        R"({"items":[{"key":"minversion_android","value":"1.4.2"},{"key":"minversion_androidpro","value":"2.0"}],"x":1})");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].first, "minversion_android");
    EXPECT_EQ(*SaverLoaderObjectBase::Find(*read, "minversion_androidpro"), "2.0");
    // Find compares whole keys and returns null when there is none, though "minversion_android" is
    // the beginning of the key asked for.
    EXPECT_EQ(SaverLoaderObjectBase::Find(*read, "minversion_android_debug"), nullptr);
    // The unknown member "x" was accepted on reading but is not kept, so it is absent from the
    // written text.
    EXPECT_EQ(
        SaverLoaderObjectBase::ToJson(*read),
        R"({"items":[{"key":"minversion_android","value":"1.4.2"},{"key":"minversion_androidpro","value":"2.0"}]})");

    // An empty list is not assumed when "items" is missing or has the wrong type, and values must
    // be strings. The last text repeats a key across two items; refusing it means Find can have
    // only one match.
    for (const char* bad : {"not json", "[]", R"({"items":{}})", R"({"other":[]})", R"({"items":[1]})",
                            R"({"items":[{"key":"a"}]})", R"({"items":[{"key":"a","value":3}]})",
                            R"({"items":[{"key":"a","value":"1"},{"key":"a","value":"2"}]})"})
        EXPECT_FALSE(SaverLoaderObjectBase::FromJson(bad)) << bad;
}

TEST(VersionFile, AKeyGivenTwiceInAnObjectIsRefusedNamingIt) {
    // If the last member won, the first text would read as an empty list and the minimum version
    // would disappear without a sign. The error gives the path to the repeated member, with the
    // item's index.
    struct Case {
        const char* text;
        const char* named;
    } cases[] = {
        {R"({"items":[{"key":"minversion_android","value":"9.9"}],"items":[]})", "items"},
        {R"({"items":[{"key":"minversion_android","value":"9.9","value":"1.0"}]})", "items[0].value"},
    };
    for (const auto& c : cases) {
        auto read = SaverLoaderObjectBase::FromJson(c.text);
        ASSERT_FALSE(read) << c.text;
        EXPECT_NE(read.error().find(c.named), std::string::npos) << read.error();
        EXPECT_NE(read.error().find("given twice"), std::string::npos) << read.error();
    }
}

TEST(Edition, SeparateEditionsCountAsPro) {
    // The pro id has to match in full, which is why "pro2" is not pro, while a separate edition is
    // recognised by how its id begins.
    const std::string pro = "org.stories.game.pro", prefix = "org.stories.book";
    struct Case {
        const char* id;
        bool separate, isPro;
    } cases[] = {
        {"org.stories.game", false, false},
        {"org.stories.game.pro", false, true},
        {"org.stories.book.ForestTale", true, true},
        {"org.stories.game.pro2", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Edition::IsSeparate(c.id, prefix), c.separate) << c.id;
        EXPECT_EQ(Edition::IsPro(c.id, pro, prefix), c.isPro) << c.id;
    }
}

TEST(GameSettingsFile, ReadsKnownKeysAndRefusesBadValues) {
    auto read = GameSettings::FromJson(
        R"({"backendUrl":"http://127.0.0.1:9000","platform":"IPhone","systemLanguage":"Russian","unknown":"x"})");
    ASSERT_TRUE(read);
    // The address was given without a final slash and is stored with one. The cloud save address
    // is the same one with the slash taken off.
    EXPECT_EQ(read->backendUrl, "http://127.0.0.1:9000/");
    EXPECT_EQ(read->ProbeUrl(), "http://127.0.0.1:9000/");
    EXPECT_EQ(read->CloudSaveUrl(), "http://127.0.0.1:9000");
    EXPECT_EQ(read->platform, "IPhone");

    EXPECT_FALSE(GameSettings::FromJson(R"({"platform":"Amiga"})"));
    EXPECT_FALSE(GameSettings::FromJson(R"({"systemLanguage":"Klingon"})"));
    EXPECT_FALSE(GameSettings::FromJson(R"({"backendUrl":3})"));
    EXPECT_FALSE(GameSettings::FromJson("[1]"));

    GameSettings settings;
    // The language can also be given as a number in text form: 30 is accepted here and reaches the
    // device as Russian below.
    EXPECT_TRUE(settings.Set("systemLanguage", "30"));
    EXPECT_FALSE(settings.Set("nope", "1"));
    engine::Device device;
    settings.ApplyTo(device);
    EXPECT_EQ(device.systemLanguage(), engine::SystemLanguage::Russian);
    EXPECT_EQ(device.platform(), engine::PlatformKind::Android); // the desktop default
}

} // namespace

TEST(MinVersionKey, ProAndTesterBuildsReadTheirOwnKey) {
    // The edition picks the base key and a tester build appends "_debug", so the two choices
    // combine freely into four keys.
    struct Case {
        const char* appId;
        bool testers;
        const char* key;
    } cases[] = {
        {"org.stories.game", false, "minversion_android"},
        {"org.stories.game.pro", false, "minversion_androidpro"},
        {"org.stories.book.ForestTale", false, "minversion_androidpro"}, // a separate edition is pro
        {"org.stories.game", true, "minversion_android_debug"},
        {"org.stories.game.pro", true, "minversion_androidpro_debug"},
    };
    // This is a copy, not a reference, so the loop can change the shared settings and the original
    // values are still here to restore.
    const GameSettings kept = GameServices::Current().config;
    for (const Case& c : cases) {
        GameServices::Current().config.applicationIdentifier = c.appId;
        GameController::BuildForTesters = c.testers;
        // MinVersionKey takes no arguments: it reads the id and the tester flag set just above.
        EXPECT_EQ(InitStart::MinVersionKey(), c.key) << c.appId << " " << c.testers;
    }
    GameController::BuildForTesters = false;
    GameServices::Current().config = kept;
}
