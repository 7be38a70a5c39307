// Records to and from files of the data folder and the stored settings.
#include "FoundationTestSupport.h"

#include "engine/base/Log.h"
#include "foundation/JsonHelper.h"
#include "foundation/SaveRecords.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Sends records through files and through the settings store and checks that they come back
// unchanged. The fixture gives each test a temporary folder named after it and points the static
// JsonHelper::dataFolder there, so bare file names resolve inside it. The old folder value returns
// afterwards, because the static outlives the fixture.
class JsonHelperTest : public ::testing::Test {
  protected:
    JsonHelperTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("foundation-json-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        previous = JsonHelper::dataFolder;
        JsonHelper::dataFolder = folder.string();
    }
    ~JsonHelperTest() override {
        // The static goes back first, so it never names a folder that is already deleted.
        JsonHelper::dataFolder = previous;
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::string previous;
};

// Save and Load both go to the file named by path(), so two Tracker objects share one file.
struct Tracker : JsonData<PlayerRatingTracker> {
    std::string path() const override { return "tracker.json"; }
};

} // namespace

TEST_F(JsonHelperTest, AMissingFileGivesNothingAndBothLines) {
    engine::log::Capture capture;
    EXPECT_FALSE(JsonHelper::LoadData<PlayerRatingTracker>("absent.json").has_value());
    EXPECT_TRUE(capture.contains("LoadData filePath: " + (folder / "absent.json").string()));
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, "Cannot load game data!"));
}

TEST_F(JsonHelperTest, SavedRecordsLoadBackWithTheSameValues) {
    PlayerRatingTracker record{"ForestTale", 3, true};
    ASSERT_TRUE(JsonHelper::SaveData(record, "rating.json"));
    auto loaded = JsonHelper::LoadData<PlayerRatingTracker>("rating.json");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->BookID, "ForestTale");
    EXPECT_EQ(loaded->ReadChaptersCount, 3);
    EXPECT_TRUE(loaded->WasRated);

    Tracker tracker;
    tracker.data.BookID = "B";
    tracker.Save();
    // A second object does the loading, so "B" can only have come from the file.
    Tracker again;
    again.Load();
    EXPECT_EQ(again.data.BookID, "B");

    auto settings = foundation_test::memorySettings();
    JsonHelper::SaveToSettings(settings, "Rating", record);
    // Saving to the settings changes only the store in memory and leaves it marked as unsaved.
    EXPECT_TRUE(settings.hasUnsavedChanges());
    EXPECT_EQ(JsonHelper::LoadFromSettings<PlayerRatingTracker>(settings, "Rating")->ReadChaptersCount, 3);
    EXPECT_FALSE(JsonHelper::LoadFromSettings<PlayerRatingTracker>(settings, "Absent").has_value());
}
