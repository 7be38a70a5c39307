#pragma once
// Stored settings: a small typed key-value store (integers, floats, strings) kept in one
// SQLite table. Values are visible in-process as soon as they are set; only save() writes
// them to the file, as one transaction, so a crash never leaves a half-written save.
// A row the store cannot read as one of its kinds (an unknown kind, an integer beyond 32
// bits) is kept as it stands: reported once when the store opens, read as no value of any
// kind, and never removed by deleteAll.
#include "engine/base/Result.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoredSettings {
  public:
    enum class ValueKind { Int, Float, String, Unreadable };

    // How open() found the file.
    enum class OpenStatus {
        Loaded,    // an existing store was read (or a new one created where none was)
        Recovered, // the file was corrupt or unreadable: moved aside, a fresh store created
    };

    // Opens (or creates, with owner-only permissions) the store at path; ":memory:" keeps
    // it in memory. A damaged file is never emptied in place: it is renamed to
    // "<path>.corrupt-<n>" (first free n from 1), logged, and a fresh store is created.
    // Fails only when no store can be created at all.
    static Result<StoredSettings> open(const std::string& path);

    StoredSettings(StoredSettings&& other) noexcept;
    StoredSettings& operator=(StoredSettings&& other) noexcept;
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;
    // Closes without saving: unsaved changes are dropped.
    ~StoredSettings();

    OpenStatus openStatus() const { return status_; }
    // Where the damaged file was moved when openStatus() is Recovered, else "".
    const std::string& movedAsidePath() const { return movedAside_; }

    // A value of another kind than asked for reads as the default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool has(std::string_view key) const;
    // The kind of the stored value, none when the key is absent.
    std::optional<ValueKind> kindOf(std::string_view key) const;
    // Moves the value (of whatever kind, unreadable ones too) to another key, replacing
    // what that key held. Nothing happens for an absent key.
    void rename(std::string_view from, std::string_view to);
    void deleteKey(std::string_view key);
    // Deletes every value except the unreadable ones and those whose key `keep` names.
    void deleteAll(const std::function<bool(std::string_view key)>& keep = nullptr);

    // Writes every change since the last save in one transaction. On failure nothing of
    // it reaches the file and the changes stay pending for the next save.
    Result<void> save();
    bool hasUnsavedChanges() const { return clearAll_ || !dirty_.empty() || !deleted_.empty(); }

  private:
    // A row as it stands in the file: its kind code and its value in SQLite's own types.
    struct Unreadable {
        int kind = 0;
        std::variant<std::monostate, long long, double, std::string> value;
        bool blob = false;
    };
    using Value = std::variant<int, float, std::string, Unreadable>;
    using Values = std::map<std::string, Value, std::less<>>;

    StoredSettings() = default;
    // damaged says whether a failure is the file's own fault (rather than, say, a lock).
    static Result<sqlite3*> openDatabase(const std::string& path, Values& out, bool& damaged);
    void close();
    void set(std::string_view key, Value value);

    sqlite3* db_ = nullptr;
    // The row writer, prepared by the first save and kept: the game saves at every line.
    sqlite3_stmt* upsert_ = nullptr;
    OpenStatus status_ = OpenStatus::Loaded;
    std::string movedAside_;
    Values values_;
    std::set<std::string, std::less<>> dirty_;
    std::set<std::string, std::less<>> deleted_;
    bool clearAll_ = false;
};

} // namespace engine
