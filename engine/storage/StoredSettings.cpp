/*
 * Loads a whole SQLite settings table into memory when opened, answers reads from there, and
 * writes changes back only in save(). Setters and deletions update the values at once and record
 * what the table still lacks in three places: changed keys, deleted keys and a flag for emptying
 * the table. save() applies these in one transaction and forgets them only after the commit, so a
 * failed save can be repeated. A damaged file is moved aside and replaced by a new store, while a
 * busy one is left alone and reported. Rows that cannot be interpreted are carried along and
 * written back unchanged.
 */
#include "engine/storage/StoredSettings.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <utility>

namespace engine {

namespace {

// These numbers are stored in the table's kind column, so renumbering them would make existing
// rows unreadable.
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };

// SQLite's name for a private in-memory database. It has no file, so creating, journal setup and
// moving aside are skipped for it.
constexpr const char* kMemory = ":memory:";

// Owns a prepared statement for the length of one use.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int prepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

struct OpenFailure {
    int code;
    std::string message;
};

// The handle's message describes its most recent call, so this must run before any other call on
// the same handle, such as a rollback.
std::string sqliteMessage(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (" + std::to_string(code) + ")";
}

// A store another process is writing to is not damaged: those codes are never cause to
// move the file aside.
bool isTransient(int code) {
    // Extended codes keep the primary code in the low byte: 517 (a busy snapshot) & 0xff gives 5,
    // which is SQLITE_BUSY.
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

// Creates the file before SQLite can, so that a new store is readable by its owner only. An
// existing file counts as success and keeps its permissions.
bool createOwnerOnly(const std::string& path) {
    int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST;
}

int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Takes the first free number, so earlier moved files are kept: with ".corrupt-1" present the
// result ends in ".corrupt-2". Leftover journals also occupy a number, as they would otherwise be
// paired with the wrong database.
std::string nextAsidePath(const std::string& path) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(candidate, ec) && !std::filesystem::exists(candidate + "-journal", ec) &&
            !std::filesystem::exists(candidate + "-wal", ec))
            return candidate;
    }
}

} // namespace

// Opens, checks and prepares the store, then reads each row into out. On failure, damaged tells
// open() whether moving the file aside is worth trying; it stays false when the file could not
// even be created.
Result<sqlite3*> StoredSettings::openDatabase(const std::string& path, Values& out, bool& damaged) {
    out.clear();
    damaged = false;
    if (path != kMemory && !createOwnerOnly(path))
        return fail("cannot create " + path + ": " + std::strerror(errno));

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failWith = [&](int code) -> Result<sqlite3*> {
        // Read while the handle is still open, because the text belongs to it.
        std::string text = sqliteMessage(db, code);
        sqlite3_close(db);
        damaged = !isTransient(code);
        return fail(text);
    };
    if (rc != SQLITE_OK) return failWith(rc);
    // Later codes carry extra detail in their upper bits, which is why isTransient() masks them.
    sqlite3_extended_result_codes(db, 1);
    // The save is one large value: big pages keep a commit to a few writes. Takes effect
    // only for a new file (an existing one keeps its pages).
    if (path != kMemory) execute(db, "PRAGMA page_size=65536");
    if (sqlite3_db_readonly(db, "main") == 1) return failWith(SQLITE_READONLY);

    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.ok()) return failWith(check.prepareCode());
        // A healthy database answers with the single row "ok"; otherwise the rows describe
        // problems, and the first is enough to reject the file.
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failWith(rc);
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        if (!verdict || std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0)
            return failWith(SQLITE_CORRUPT);
    }
    if (path != kMemory) {
        // Write-ahead log with normal sync: a commit costs one append instead of a journal
        // and two full syncs. A power cut may lose the last commit, never the file.
        Statement mode(db, "PRAGMA journal_mode=WAL");
        if (!mode.ok()) return failWith(mode.prepareCode());
        rc = sqlite3_step(mode.get());
        if (rc != SQLITE_ROW) return failWith(rc);
        rc = execute(db, "PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return failWith(rc);
    }
    // The value column has no declared type, so SQLite stores each value in the type it was bound
    // with and the loading below can tell integers, floats, text and blobs apart.
    rc = execute(db, "CREATE TABLE IF NOT EXISTS settings("
                     "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (rc != SQLITE_OK) return failWith(rc);

    Statement select(db, "SELECT key, kind, value FROM settings");
    if (!select.ok()) return failWith(select.prepareCode());
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        const int kind = sqlite3_column_int(s, 1);
        // Asked before the value is fetched, because SQLite leaves the type undefined after a
        // conversion.
        const int type = sqlite3_column_type(s, 2);
        if (kind == KindInt && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // An integer outside the range of int, such as 3000000000, is not cut down; it falls
            // through and is kept as unreadable.
            if (v >= INT_MIN && v <= INT_MAX) {
                out[key] = static_cast<int>(v);
                continue;
            }
        } else if (kind == KindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            out[key] = static_cast<float>(sqlite3_column_double(s, 2));
            continue;
        } else if (kind == KindString) {
            const unsigned char* text = sqlite3_column_text(s, 2);
            out[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                   static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            continue;
        }
        // Keeps the row's kind number and raw value so that save() can write back what was found,
        // even after deleteAll() has emptied the table. The getters answer with their default for
        // such a key.
        Unreadable raw;
        raw.kind = kind;
        switch (type) {
        case SQLITE_INTEGER:
            raw.value = static_cast<long long>(sqlite3_column_int64(s, 2));
            break;
        case SQLITE_FLOAT:
            raw.value = sqlite3_column_double(s, 2);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* bytes = sqlite3_column_blob(s, 2);
            raw.value = std::string(bytes ? static_cast<const char*>(bytes) : "",
                                    static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            // Text and blobs share one string type in memory; this flag lets save() bind the right
            // one again.
            raw.blob = type == SQLITE_BLOB;
            break;
        }
        default:
            break;
        }
        log::error("stored settings: the value of " + key + " (kind " + std::to_string(kind) +
                   ") cannot be read; it is kept as it stands");
        out[key] = std::move(raw);
    }
    // The loop also ends on an error, and then the rows read so far are dropped so that a partial
    // set is not taken for the whole store.
    if (rc != SQLITE_DONE) {
        out.clear();
        return failWith(rc);
    }
    return db;
}

// Tries the path once, and if the file is judged damaged, moves it aside and tries once more with
// a new one. The status and the aside path tell the caller that this happened.
Result<StoredSettings> StoredSettings::open(const std::string& path) {
    StoredSettings settings;
    bool damaged = false;
    auto first = openDatabase(path, settings.values_, damaged);
    if (first) {
        settings.db_ = *first;
        return settings;
    }
    // A busy or locked store ends here with its file untouched, so the caller may try again later.
    if (path == kMemory || !damaged)
        return fail("stored settings: cannot open " + path + ": " + first.error());

    // Damaged or unreadable: keep the file for inspection and start afresh beside it.
    std::string aside = nextAsidePath(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) return fail("stored settings: cannot move aside " + path + ": " + ec.message());
    // A journal left by the damaged file must never be replayed into the fresh one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (std::filesystem::exists(path + suffix, ec))
            std::filesystem::rename(path + suffix, aside + suffix, ec);
    }
    log::error("stored settings: " + path + " is unusable (" + first.error() + "); moved to " + aside +
               " and started a fresh store");

    // Clears the values again before loading, so nothing from the first attempt remains.
    auto fresh = openDatabase(path, settings.values_, damaged);
    if (!fresh) return fail("stored settings: cannot create a fresh store at " + path + ": " + fresh.error());
    settings.db_ = *fresh;
    settings.status_ = OpenStatus::Recovered;
    settings.movedAside_ = aside;
    return settings;
}

// The assignment closes this object first, which relies on the handle and the statement starting
// out null.
StoredSettings::StoredSettings(StoredSettings&& other) noexcept {
    *this = std::move(other);
}

StoredSettings& StoredSettings::operator=(StoredSettings&& other) noexcept {
    if (this != &other) {
        close();
        // The source's handle and statement become null, so its destructor cannot release what now
        // belongs here.
        db_ = std::exchange(other.db_, nullptr);
        upsert_ = std::exchange(other.upsert_, nullptr);
        status_ = other.status_;
        movedAside_ = std::move(other.movedAside_);
        values_ = std::move(other.values_);
        dirty_ = std::move(other.dirty_);
        deleted_ = std::move(other.deleted_);
        clearAll_ = std::exchange(other.clearAll_, false);
    }
    return *this;
}

StoredSettings::~StoredSettings() {
    close();
}

// Finalizes the statement first, since sqlite3_close refuses while one is open. Pending changes
// are not saved here; they are lost unless save() ran before.
void StoredSettings::close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Types are not converted: a key set with setFloat gives the default here, just as a missing key
// does.
int StoredSettings::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float StoredSettings::getFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string StoredSettings::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// Takes the key off the deletion list and marks it changed, so a key deleted and then set again is
// simply written. k is moved from last because both sets need it first.
void StoredSettings::set(std::string_view key, Value value) {
    std::string k(key);
    deleted_.erase(k);
    dirty_.insert(k);
    values_[std::move(k)] = std::move(value);
}

void StoredSettings::setInt(std::string_view key, int value) {
    set(key, value);
}
void StoredSettings::setFloat(std::string_view key, float value) {
    set(key, value);
}
void StoredSettings::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

bool StoredSettings::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<StoredSettings::ValueKind> StoredSettings::kindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // The cast requires ValueKind to list its kinds in the order of the variant's alternatives.
    return static_cast<ValueKind>(it->second.index());
}

// Moves the value with its type, so an unreadable one can be renamed too. An existing value under
// the new key is overwritten; a missing source changes nothing.
void StoredSettings::rename(std::string_view from, std::string_view to) {
    auto it = values_.find(from);
    if (it == values_.end() || from == to) return;
    // Taken out before deleteKey(), which invalidates the iterator.
    Value value = std::move(it->second);
    deleteKey(from);
    set(to, std::move(value));
}

void StoredSettings::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    auto d = dirty_.find(key);
    if (d != dirty_.end()) dirty_.erase(d);
    // While a full clear is pending the whole table will be emptied anyway, so a separate deletion
    // would be redundant.
    if (!clearAll_) deleted_.emplace(key);
}

void StoredSettings::deleteAll(const std::function<bool(std::string_view key)>& keep) {
    // What stays is written again after the table is emptied.
    Values kept;
    // Unreadable values stay even when keep would refuse them; without a keep function they are
    // all that stays.
    for (auto& [key, value] : values_)
        if (std::holds_alternative<Unreadable>(value) || (keep && keep(key))) kept.emplace(key, std::move(value));
    values_ = std::move(kept);
    dirty_.clear();
    deleted_.clear();
    for (const auto& entry : values_)
        dirty_.insert(entry.first);
    clearAll_ = true;
}

// Applies the clear first, then single deletions, then changed values. This order matters: after
// deleteAll() the kept keys must be written into the emptied table, not before it is cleared.
Result<void> StoredSettings::save() {
    if (!hasUnsavedChanges()) return {};
    assert(db_);
    auto abort = [&](int rc) -> Result<void> {
        // Fetched before the rollback, which would replace the handle's error message.
        std::string text = sqliteMessage(db_, rc);
        if (upsert_) sqlite3_reset(upsert_); // a statement left mid-step holds the transaction
        execute(db_, "ROLLBACK");
        log::error("stored settings: save failed: " + text);
        return fail("stored settings: save failed: " + text);
    };
    // Takes the write lock at once, so a store in use elsewhere fails here, before any change. No
    // transaction has begun then, hence no rollback.
    int rc = execute(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        std::string text = sqliteMessage(db_, rc);
        log::error("stored settings: save failed: " + text);
        return fail("stored settings: save failed: " + text);
    }
    if (clearAll_ && (rc = execute(db_, "DELETE FROM settings")) != SQLITE_OK) return abort(rc);
    if (!deleted_.empty()) { // most saves delete nothing: no statement to prepare
        Statement remove(db_, "DELETE FROM settings WHERE key = ?1");
        if (!remove.ok()) return abort(remove.prepareCode());
        for (const std::string& key : deleted_) {
            // SQLITE_STATIC makes SQLite use the bytes in place without copying; the set is not
            // modified during the loop, so they stay valid.
            sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if ((rc = sqlite3_step(remove.get())) != SQLITE_DONE) return abort(rc);
            sqlite3_reset(remove.get());
        }
    }
    if (!dirty_.empty()) {
        // Prepared on the first save that needs it and kept for later ones until close().
        if (!upsert_ && (rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)",
                                                 -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK)
            return abort(rc);
        sqlite3_stmt* s = upsert_;
        sqlite3_reset(s); // a failed save may have left it mid-step
        for (const std::string& key : dirty_) {
            // The lookup cannot miss: set() adds a key to both containers, deleteKey() removes it
            // from both, and deleteAll() rebuilds the changed keys from the values that remain.
            const Value& value = values_.find(key)->second;
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(s, 2, KindInt);
                sqlite3_bind_int64(s, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(s, 2, KindFloat);
                sqlite3_bind_double(s, 3, *f);
            } else if (const Unreadable* raw = std::get_if<Unreadable>(&value)) {
                // Writes back the original kind number, not one of the known kinds, so the row
                // stays as it was found.
                sqlite3_bind_int(s, 2, raw->kind);
                if (const long long* i = std::get_if<long long>(&raw->value))
                    sqlite3_bind_int64(s, 3, *i);
                else if (const double* d = std::get_if<double>(&raw->value))
                    sqlite3_bind_double(s, 3, *d);
                else if (const std::string* bytes = std::get_if<std::string>(&raw->value))
                    raw->blob ? sqlite3_bind_blob(s, 3, bytes->data(), static_cast<int>(bytes->size()), SQLITE_STATIC)
                              : sqlite3_bind_text(s, 3, bytes->data(), static_cast<int>(bytes->size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(s, 3);
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_int(s, 2, KindString);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            if ((rc = sqlite3_step(s)) != SQLITE_DONE) return abort(rc);
            // A statement must be reset before new values can be bound. Old bindings survive the
            // reset, so each branch above has to set both the kind and the value.
            sqlite3_reset(s);
        }
    }
    if ((rc = execute(db_, "COMMIT")) != SQLITE_OK) return abort(rc);
    // Reached only after the commit; on failure the pending changes remain for the next save().
    dirty_.clear();
    deleted_.clear();
    clearAll_ = false;
    return {};
}

} // namespace engine
