#pragma once
// Shared helpers of the book compiler's tests: sample book paths, a scratch folder made at
// run time, and reading entries back out of a written bundle.
#include "tools/bookc/BookTool.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace bookc::test {

inline std::string sampleBook(const std::string& id) {
    return std::string(STORIES_SOURCE_DIR) + "/content/books/" + id + ".book";
}

// A folder of its own under the system's temporary folder, removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("bookc_test_" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The bytes of one zip entry; nullopt when the zip or the entry cannot be read.
inline std::optional<std::string> zipEntry(const std::filesystem::path& zipPath, const std::string& entry) {
    int error = 0;
    zip_t* zip = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
    if (!zip) return std::nullopt;
    std::optional<std::string> out;
    zip_stat_t stat;
    if (zip_stat(zip, entry.c_str(), 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(zip, entry.c_str(), 0)) {
            std::string bytes(stat.size, '\0');
            if (zip_fread(file, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size)) out = bytes;
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return out;
}

inline std::vector<std::string> zipNames(const std::filesystem::path& zipPath) {
    std::vector<std::string> names;
    int error = 0;
    zip_t* zip = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
    if (!zip) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names.push_back(zip_get_name(zip, i, 0));
    zip_close(zip);
    return names;
}

} // namespace bookc::test
