/*
 * Opens the database and creates its table in the constructor; when either step fails, the handle
 * stays null and error_ holds the reason. load and store then answer nothing or false without
 * touching SQLite. Both hold the mutex from the check to the finalize, so calls from several
 * threads run one at a time.
 */
#include "tools/backend/SaveStore.h"

#include <sqlite3.h>

namespace backend {

SaveStore::SaveStore(const std::string& path) {
    const std::string name = path.empty() ? ":memory:" : path;
    if (sqlite3_open(name.c_str(), &db_) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. The handle is null
        // when SQLite could not allocate it.
        error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    char* message = nullptr;
    if (sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS saves (server_id INTEGER PRIMARY KEY, payload TEXT NOT NULL)",
                     nullptr, nullptr, &message) != SQLITE_OK) {
        error_ = message ? message : "cannot create the table";
        sqlite3_free(message);
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SaveStore::~SaveStore() { sqlite3_close(db_); }

std::optional<std::string> SaveStore::load(int serverId) const {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    sqlite3_stmt* statement = nullptr;
    std::optional<std::string> result;
    if (sqlite3_prepare_v2(db_, "SELECT payload FROM saves WHERE server_id = ?", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(statement, 1, serverId);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // The byte count is asked for after the text, so it measures the converted form; a
            // payload with zero bytes inside keeps its full length.
            result = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
    }
    sqlite3_finalize(statement);
    return result;
}

bool SaveStore::store(int serverId, const std::string& payload) {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    sqlite3_stmt* statement = nullptr;
    bool done = false;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO saves (server_id, payload) VALUES (?, ?)", -1, &statement,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_int(statement, 1, serverId);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the payload.
        sqlite3_bind_text(statement, 2, payload.data(), static_cast<int>(payload.size()), SQLITE_TRANSIENT);
        done = sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    return done;
}

} // namespace backend
