/*
 * Exercises a typed key-value store kept in an SQLite file. Sets and deletes are visible to reads
 * at once but reach the file only through save(), so the tests commonly save, let the store go out
 * of scope and open the same path again to see what was kept. Others copy the live files, lock the
 * database from a second connection or overwrite its bytes, to check what survives a crash, a
 * failed commit or damage. The open status tells a normal load from a recovery.
 */
#include "engine/storage/StoredSettings.h"

#include "tests/support/TempDir.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;

namespace {

// Uses EXPECT because the bare return inside ASSERT does not compile in a function that returns a
// value. The message is guarded so error() is asked for only when opening failed.
StoredSettings openOk(const std::string& path) {
    auto store = StoredSettings::open(path);
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
    return std::move(store).value();
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the bytes
// can be read back at once.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Each key is read through all three getters, and only the getter of the stored kind sees the
// value: "n" holds 7, yet getFloat returns its default of -1. There is no conversion between
// kinds.
TEST(StoredSettings, GetsFallBackToDefaultsForAbsentOrOtherKindKeys) {
    auto s = openOk(":memory:");
    s.setInt("n", 7);
    s.setFloat("f", 2.5f);
    s.setString("s", "text");

    struct Case {
        const char* key;
        int i;
        float f;
        const char* str;
    } cases[] = {
        {"n", 7, -1.0f, "dflt"},
        {"f", -1, 2.5f, "dflt"},
        {"s", -1, -1.0f, "text"},
        {"absent", -1, -1.0f, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.getInt(c.key, -1), c.i);
        EXPECT_EQ(s.getFloat(c.key, -1.0f), c.f);
        EXPECT_EQ(s.getString(c.key, "dflt"), c.str);
    }
    EXPECT_EQ(s.getString("absent"), "");
    EXPECT_EQ(s.getInt("absent"), 0);

    // Setting a key with another kind replaces both value and kind, so the integer 7 is gone, not
    // hidden behind the string.
    s.setString("n", "now a string");
    EXPECT_EQ(s.getInt("n", -1), -1);
    EXPECT_EQ(s.getString("n"), "now a string");
}

TEST(StoredSettings, SavedValuesComeBackAfterReopen) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    // 200010 bytes: long, with multi-byte UTF-8 and a NUL near the end, so a size limit or a read
    // that stops at NUL would show up as a mismatch.
    const std::string bigJson = std::string(200000, 'x') + "\xd0\x94\xe2\x82\xac" + std::string("\0tail", 5);
    {
        auto s = openOk(path);
        s.setInt("GDPRAccepted", 1);
        s.setInt("min", INT32_MIN);
        s.setInt("max", INT32_MAX);
        s.setFloat("volume", 0.1f);
        s.setString("Data", bigJson);
        s.setString("", "empty key");
        s.setString("gone", "x");
        ASSERT_TRUE(s.save().ok());
        // The key is already on disk from the first save, so the second save has to remove a row
        // as well as update one.
        s.deleteKey("gone");
        s.setInt("GDPRAccepted", 2);
        ASSERT_TRUE(s.save().ok());
        EXPECT_FALSE(s.hasUnsavedChanges());
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Owner read and write only; the mask drops the file type bits from st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto s = openOk(path);
    EXPECT_EQ(s.openStatus(), StoredSettings::OpenStatus::Loaded);
    EXPECT_EQ(s.getInt("GDPRAccepted"), 2);
    EXPECT_EQ(s.getInt("min"), INT32_MIN);
    EXPECT_EQ(s.getInt("max"), INT32_MAX);
    // Compared exactly, since storing the float must not round it.
    EXPECT_EQ(s.getFloat("volume"), 0.1f);
    EXPECT_EQ(s.getString("Data"), bigJson);
    EXPECT_EQ(s.getString(""), "empty key");
    EXPECT_FALSE(s.has("gone"));
}

TEST(StoredSettings, DeleteAllThenSetKeepsOnlyTheNewKeysOnDisk) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
        auto s = openOk(path);
        for (const char* k : {"a", "b", "GDPRAccepted"})
            s.setInt(k, 5);
        ASSERT_TRUE(s.save().ok());
        // The fresh-player step: keep one key across a wipe.
        int kept = s.getInt("GDPRAccepted");
        // The wipe shows in reads before any save. The set that follows belongs to the same save,
        // so the order must hold on disk too: wiping after writing would lose the kept key.
        s.deleteAll();
        EXPECT_FALSE(s.has("a"));
        s.setInt("GDPRAccepted", kept);
        s.deleteKey("b"); // already gone; must not resurrect or fail
        ASSERT_TRUE(s.save().ok());
    }
    auto s = openOk(path);
    EXPECT_FALSE(s.has("a"));
    EXPECT_FALSE(s.has("b"));
    EXPECT_EQ(s.getInt("GDPRAccepted"), 5);
}

TEST(StoredSettings, CloseWithoutSaveLeavesTheLastSaveIntact) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
        auto s = openOk(path);
        s.setString("Data", "saved");
        s.setInt("count", 1);
        ASSERT_TRUE(s.save().ok());
        s.setString("Data", "unsaved");
        s.setInt("count", 2);
        s.setInt("newKey", 3);
        // "count" is changed and then deleted, both unsaved; reopening must still give the saved
        // 1.
        s.deleteKey("count");
        EXPECT_TRUE(s.hasUnsavedChanges());
    } // dropped like a crash: no save
    auto s = openOk(path);
    EXPECT_EQ(s.getString("Data"), "saved");
    EXPECT_EQ(s.getInt("count"), 1);
    EXPECT_FALSE(s.has("newKey"));
}

TEST(StoredSettings, ACommittedSaveSurvivesACrashBeforeClose) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    const std::string copy = dir.file("crashed.db");
    auto s = openOk(path);
    s.setString("Data", "first");
    ASSERT_TRUE(s.save().ok());
    s.setString("Data", std::string(50000, 'y'));
    s.setInt("Hearts", 7);
    // Deleting a key that was never stored must not make the following save fail.
    s.deleteKey("absent");
    ASSERT_TRUE(s.save().ok());
    s.setInt("Hearts", 8); // never saved

    // The files as a crash would leave them, the store still open: the last commits may
    // live only in the write-ahead log beside the database.
    std::filesystem::copy_file(path, copy);
    // SQLite finds the log by the database's name plus "-wal", so the copied log has to be named
    // after the copy. Without it, commits not yet moved into the main file would be missing.
    if (std::filesystem::exists(path + "-wal")) std::filesystem::copy_file(path + "-wal", copy + "-wal");
    auto reopened = openOk(copy);
    EXPECT_EQ(reopened.openStatus(), StoredSettings::OpenStatus::Loaded);
    EXPECT_EQ(reopened.getString("Data"), std::string(50000, 'y'));
    EXPECT_EQ(reopened.getInt("Hearts"), 7);

    // A second connection to the live file sees the same.
    auto reader = openOk(path);
    // The first store already holds 8 in memory; another connection sees the committed 7.
    EXPECT_EQ(reader.getInt("Hearts"), 7);
}

TEST(StoredSettings, AFailedSaveWritesNothingAndKeepsChangesPending) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    auto s = openOk(path);
    s.setString("Data", "v1");
    s.setInt("a", 1);
    ASSERT_TRUE(s.save().ok());

    // Another writer holds the file, so this save cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The exclusive transaction holds the write lock until the ROLLBACK below, which has to come
    // before the retry.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    s.setString("Data", "v2");
    s.setInt("b", 2);
    {
        log::Capture capture;
        EXPECT_FALSE(s.save().ok());
        EXPECT_TRUE(capture.contains(log::Level::Error, "save failed"));
    }
    EXPECT_TRUE(s.hasUnsavedChanges());
    // Memory keeps the new value even though the file still has "v1".
    EXPECT_EQ(s.getString("Data"), "v2");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    {
        auto reader = openOk(path);
        // Neither of the two pending changes reached the file: the save is all or nothing.
        EXPECT_EQ(reader.getString("Data"), "v1");
        EXPECT_FALSE(reader.has("b"));
    }
    sqlite3_close(other);

    // Nothing is set again here, so success with both new values proves the failed save had kept
    // them pending.
    ASSERT_TRUE(s.save().ok());
    auto reader = openOk(path);
    EXPECT_EQ(reader.getString("Data"), "v2");
    EXPECT_EQ(reader.getInt("b"), 2);
}

// Each round saves a healthy store, damages its file and opens it again. The damaged bytes must
// end up under a numbered name beside the original, and a fresh, usable store must take their
// place.
TEST(StoredSettings, DamagedFilesAreMovedAsideNeverEmptiedInPlace) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"not a database",
         [](const std::string& p) {
             writeFile(p, "this is not a database at all, " + std::string(5000, 'z'));
         }},
        {"damaged pages",
         [](const std::string& p) {
             std::string bytes = readFile(p);
             // Makes sure the rows are in the main file and there is something behind the header
             // to damage. The 100 bytes left alone are SQLite's file header, so the file still
             // looks like a database at first sight.
             ASSERT_GT(bytes.size(), 4096u);
             // Keep the header, scribble over the pages behind it.
             for (size_t i = 100; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
             writeFile(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("prefs.db");
        {
            // The inner scope closes the store before its file is overwritten.
            auto s = openOk(path);
            for (int i = 0; i < 200; ++i)
                s.setString("key" + std::to_string(i), std::string(100, 'v'));
            ASSERT_TRUE(s.save().ok());
        }
        c.damage(path);
        // Taken before opening, because opening moves the file away.
        const std::string damaged = readFile(path);
        // With number 1 taken, the next casualty has to become number 2 and leave the earlier one
        // untouched.
        writeFile(dir.file("prefs.db.corrupt-1"), "an earlier casualty");

        log::Capture capture;
        auto s = openOk(path);
        EXPECT_EQ(s.openStatus(), StoredSettings::OpenStatus::Recovered);
        EXPECT_EQ(s.movedAsidePath(), dir.file("prefs.db.corrupt-2"));
        EXPECT_EQ(readFile(dir.file("prefs.db.corrupt-2")), damaged);
        EXPECT_EQ(readFile(dir.file("prefs.db.corrupt-1")), "an earlier casualty");
        EXPECT_TRUE(capture.contains(log::Level::Error, "corrupt-2"));
        EXPECT_FALSE(s.has("key0"));

        s.setInt("fresh", 1);
        ASSERT_TRUE(s.save().ok());
        auto again = openOk(path);
        // The replacement file is a normal store: its next open is a plain load, not another
        // recovery.
        EXPECT_EQ(again.openStatus(), StoredSettings::OpenStatus::Loaded);
        EXPECT_EQ(again.getInt("fresh"), 1);
    }
}

// Opening does not create the parent folder; it returns an error.
TEST(StoredSettings, OpenFailsWhenNoStoreCanBeCreated) {
    TempDir dir;
    auto s = StoredSettings::open(dir.file("missing-folder/prefs.db"));
    EXPECT_FALSE(s.ok());
}
