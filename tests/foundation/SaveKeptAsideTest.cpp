// Stored values the save system cannot take as they are: a save row of another kind, a
// consent of another kind, a save with bytes that are not UTF-8. Each is kept aside and
// reported; nothing the player had is wiped.
#include "FoundationTestSupport.h"

#include "engine/base/Log.h"
#include "foundation/SaveLoadSystem.h"

#include <gtest/gtest.h>

using namespace foundation_test;

namespace {

// Each test writes a damaged value straight into in-memory settings under the save's key, then
// builds a save system on them and runs Init, which copies the value to a numbered aside key and
// logs an error naming that key. Depending on the damage, the load then starts a new state or goes
// on with a repaired text. A later Save must replace the main value and leave the aside copy
// alone. The captured log must exist before the system is built, so that nothing logged during the
// load is missed.
class SaveKeptAsideTest : public ::testing::Test {
  protected:
    SaveKeptAsideTest() : settings(memorySettings()) {
        links.cloudSaveController = &cloud;
        links.catalogue = [] {
            SaveCatalogueValues values;
            // A new player's hearts differ from the 9 in the damaged text below, so reading 9
            // proves that the save was loaded.
            values.startAmountHearts = 5;
            return values;
        };
    }
    PinnedWorld world;
    engine::StoredSettings settings;
    RecordingCloud cloud;
    SaveSystemLinks links;
};

} // namespace

TEST_F(SaveKeptAsideTest, ASaveRowOfAnotherKindIsKeptAsideNotWiped) {
    using Kind = engine::StoredSettings::ValueKind;
    struct Case {
        const char* what;
        std::function<void(engine::StoredSettings&)> store;
        // The aside copy must have the same kind as the stored value, not a text made from it.
        Kind keptKind;
    };
    const Case cases[] = {
        {"an integer", [](engine::StoredSettings& s) { s.setInt("Data", 7); }, Kind::Int},
        {"a float", [](engine::StoredSettings& s) { s.setFloat("Data", 1.5f); }, Kind::Float},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's aside copy, so that each case starts again at number 1.
        settings.deleteAll();
        settings.setInt("GDPRAccepted", 1);
        settings.setString("ShowPolicyNew", "1"); // a consent of the wrong kind stays as it is
        settings.setInt("SomeCounter", 3);
        c.store(settings);
        engine::log::Capture capture;
        SaveLoadSystem system(settings, links);
        system.Init();
        EXPECT_TRUE(system.isFirstLoad);
        EXPECT_EQ(settings.kindOf("DataCorrupt-1"), c.keptKind);
        EXPECT_TRUE(capture.contains(engine::log::Level::Error, "DataCorrupt-1"));
        EXPECT_EQ(settings.getInt("GDPRAccepted"), 1);
        EXPECT_EQ(settings.getString("ShowPolicyNew"), "1");
        EXPECT_FALSE(settings.has("SomeCounter")) << "a new state still starts the rest afresh";
        system.Save();
        EXPECT_EQ(settings.kindOf("Data"), Kind::String) << "the new state is saved as text";
        // Saving the new state must not touch the copy.
        EXPECT_EQ(settings.kindOf("DataCorrupt-1"), c.keptKind);
    }
}

TEST_F(SaveKeptAsideTest, ASaveWithBytesThatAreNotUtf8IsKeptAsideAndLoadsReplaced) {
    // C3 opens a two-byte sequence that "(" cannot continue, and FF never occurs in UTF-8, so two
    // separate bytes are invalid while the bracket between them is good.
    const std::string broken = "Book\xC3(\xFF";
    const std::string stored = R"({"Currencies":{"Hearts":9,"Tickets":1},"Stats":{"Language":10},)"
                               R"("Books":[{"ID":")" + broken + R"("}],"RecentBooks":[")" + broken + R"("]})";
    settings.setString("Data", stored);
    engine::log::Capture capture;
    SaveLoadSystem system(settings, links);
    system.Init();
    EXPECT_FALSE(system.isFirstLoad);
    EXPECT_EQ(system.Hearts, 9) << "the rest of the save loads";
    EXPECT_EQ(settings.getString("DataCorrupt-1"), stored) << "kept exactly as it stood";
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, "DataCorrupt-1"));
    ASSERT_EQ(system.Data.Books.size(), 1u);
    // Each invalid byte becomes EF BF BD, the encoding of U+FFFD, and the bracket survives.
    const std::string replaced = "Book\xEF\xBF\xBD(\xEF\xBF\xBD";
    EXPECT_EQ(system.Data.Books[0].ID, replaced);
    EXPECT_EQ(system.Data.RecentBooks, std::vector<std::string>{replaced}) << "both copies agree on the id";

    system.Save();
    const std::string saved = settings.getString("Data");
    EXPECT_NE(saved.find(replaced), std::string::npos);
    // A second system on the same settings reads what the first one saved, which now holds valid
    // UTF-8 only.
    SaveLoadSystem again(settings, links);
    again.Init();
    EXPECT_FALSE(settings.has("DataCorrupt-2")) << "a clean save is not kept aside again";
    EXPECT_EQ(again.Data.Books[0].ID, replaced);
}
