// Rows the store cannot read as any of its kinds (written by another version, or damaged
// in one value only) are kept as they stand: reported, never wiped by a delete-all.
#include "engine/storage/StoredSettings.h"

#include "tests/support/TempDir.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace engine;

namespace {

// Runs SQL over its own connection, to plant rows the store would not write itself. The ASSERT
// macros leave only this helper, not the calling test.
void exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives a row as "kind:value", or an empty string when the key has no row. SQLite's quote() puts
// text in single quotes and leaves numbers bare, so "7:'from a later version'" and "0:2" also show
// how the value is stored.
std::string rowOf(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT kind, quote(value) FROM settings WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string out;
    if (sqlite3_step(s) == SQLITE_ROW)
        out = std::to_string(sqlite3_column_int(s, 0)) + ":" +
              reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    // The statement goes first, because sqlite3_close refuses while one is open. The column text
    // was copied into the result before this, as finalizing frees it.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

} // namespace

TEST(StoredSettingsUnreadable, RowsOfNoKnownKindSurviveADeleteAllAndASave) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        auto store = StoredSettings::open(path);
        ASSERT_TRUE(store.ok());
        store->setInt("Plain", 1);
        ASSERT_TRUE(store->save().ok());
    }
    // "Future" has a kind the store does not know. "Huge" has the integer kind 0, but its value is
    // 2 to the power 40, too large for a 32-bit int.
    exec(path, "INSERT INTO settings(key, kind, value) VALUES('Future', 7, 'from a later version'),"
               "('Huge', 0, 1099511627776), ('Blob', 2, x'00ff10')");

    // Starts before the open, so that messages logged while loading are caught too.
    log::Capture capture;
    auto store = StoredSettings::open(path);
    ASSERT_TRUE(store.ok());
    for (const char* key : {"Future", "Huge"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->has(key));
        EXPECT_EQ(store->kindOf(key), StoredSettings::ValueKind::Unreadable);
        // The key counts as present, yet a typed get falls back to its default.
        EXPECT_EQ(store->getInt(key, -1), -1);
        EXPECT_TRUE(capture.contains(log::Level::Error, key));
    }
    EXPECT_EQ(store->kindOf("Plain"), StoredSettings::ValueKind::Int);
    // An absent key has no kind at all, which keeps it apart from an unreadable one.
    EXPECT_FALSE(store->kindOf("Absent").has_value());

    store->deleteAll();
    store->setInt("After", 2);
    ASSERT_TRUE(store->save().ok());
    EXPECT_FALSE(store->has("Plain"));
    EXPECT_TRUE(store->has("Future"));
    // Read straight from the file: kind and value are unchanged after the wipe and the save.
    EXPECT_EQ(rowOf(path, "Future"), "7:'from a later version'");
    EXPECT_EQ(rowOf(path, "Huge"), "0:1099511627776");
    EXPECT_EQ(rowOf(path, "Plain"), "");
    EXPECT_EQ(rowOf(path, "After"), "0:2");
}

TEST(StoredSettingsUnreadable, DeleteAllKeepsWhatTheCallerNames) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    auto store = StoredSettings::open(path);
    ASSERT_TRUE(store.ok());
    store->setInt("Consent", 1);
    store->setString("Aside-1", "old text");
    store->setFloat("Volume", 0.5f);
    // The predicate returns true for keys to keep: "Consent" by exact name, "Aside-1" by prefix,
    // while "Volume" matches neither. Nothing has been saved yet, so the kept values are still
    // pending and the save below must write them.
    store->deleteAll([](std::string_view key) { return key == "Consent" || key.starts_with("Aside-"); });
    ASSERT_TRUE(store->save().ok());
    auto again = StoredSettings::open(path);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->getInt("Consent"), 1);
    EXPECT_EQ(again->getString("Aside-1"), "old text");
    EXPECT_FALSE(again->has("Volume"));
}

TEST(StoredSettingsUnreadable, RenameMovesAValueOfAnyKind) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        auto store = StoredSettings::open(path);
        ASSERT_TRUE(store.ok());
        store->setInt("Data", 42);
        ASSERT_TRUE(store->save().ok());
    }
    // Kind 9 is unknown to the store, so this value can only be moved as it stands.
    exec(path, "INSERT INTO settings(key, kind, value) VALUES('Odd', 9, 3.5)");
    auto store = StoredSettings::open(path);
    ASSERT_TRUE(store.ok());
    store->rename("Data", "Data.kept");
    store->rename("Odd", "Odd.kept");
    ASSERT_TRUE(store->save().ok());
    EXPECT_FALSE(store->has("Data"));
    EXPECT_EQ(store->getInt("Data.kept"), 42);
    // The unreadable row arrives under its new name with kind and value intact, and the old row is
    // gone.
    EXPECT_EQ(rowOf(path, "Odd.kept"), "9:3.5");
    EXPECT_EQ(rowOf(path, "Odd"), "");
}
