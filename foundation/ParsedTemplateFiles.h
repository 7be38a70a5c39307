#pragma once
// The template files of a folder read and parsed on helper threads for a caller that builds
// them one after another in folder order. The caller only waits for each file's document and
// hands it back when done with it; the helpers free it. Parsing and freeing the documents is
// most of the cost of loading the templates, and the caller is the game thread.
#include "engine/base/Result.h"
#include "engine/content/Resources.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class ParsedTemplateFiles {
  public:
    ParsedTemplateFiles(const engine::Resources& from, std::vector<const engine::ResourceEntry*> files);
    ~ParsedTemplateFiles();
    ParsedTemplateFiles(const ParsedTemplateFiles&) = delete;
    ParsedTemplateFiles& operator=(const ParsedTemplateFiles&) = delete;

    size_t size() const { return files_.size(); }
    const engine::ResourceEntry& entry(size_t i) const { return *files_[i]; }
    // File i's document or why it could not be read, once it is parsed.
    engine::Result<nlohmann::json>& document(size_t i);
    // The caller is done with file i's document: a helper frees it.
    void release(size_t i);

  private:
    engine::Result<nlohmann::json> read(size_t i) const;
    void help();

    const engine::Resources& from_;
    std::vector<const engine::ResourceEntry*> files_;
    std::vector<std::optional<engine::Result<nlohmann::json>>> parsed_;
    std::atomic<size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable parsedOne_, releasedOne_;
    std::vector<engine::Result<nlohmann::json>> released_;
    bool finished_ = false;
    std::vector<std::thread> helpers_;
};
