#pragma once
// Cloud saves of the backend stand-in, one payload text per server id, in SQLite.
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace backend {

class SaveStore {
public:
    explicit SaveStore(const std::string& path); // empty: in memory
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool ok() const { return db_ != nullptr; }
    const std::string& error() const { return error_; }

    std::optional<std::string> load(int serverId) const;
    bool store(int serverId, const std::string& payload);

private:
    sqlite3* db_ = nullptr;
    std::string error_;
    mutable std::mutex mutex_;
};

} // namespace backend
