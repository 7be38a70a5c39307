#pragma once
// The template files of a folder read, parsed and planned on helper threads for a caller
// that builds them one after another in folder order. The caller only waits for each file
// and hands it back when done with it; the helpers free it. Parsing, checking and freeing
// the documents is most of the cost of loading the templates, and the caller is the game
// thread.
#include "engine/base/Result.h"
#include "engine/content/Resources.h"
#include "engine/core/Template.h"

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

    struct File {
        engine::Result<nlohmann::json> document; // or why it could not be read
        // Points into the document's tree, which moving the document leaves in place.
        engine::Result<engine::Template::Plan> plan = engine::fail("not read");
    };

    size_t size() const { return files_.size(); }
    const engine::ResourceEntry& entry(size_t i) const { return *files_[i]; }
    // File i, once it is read.
    File& file(size_t i);
    // The caller is done with file i: a helper frees it.
    void release(size_t i);

  private:
    File read(size_t i) const;
    void help();

    const engine::Resources& from_;
    std::vector<const engine::ResourceEntry*> files_;
    std::vector<std::optional<File>> parsed_;
    std::atomic<size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable parsedOne_, releasedOne_;
    std::vector<File> released_;
    bool finished_ = false;
    std::vector<std::thread> helpers_;
};
