#include "bench/support/LargeCatalogue.h"

#include "tools/bookc/BookTool.h"
#include "tools/bookc/Packer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace benchdata {
namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string generatedId(int i) {
    return "Scale" + std::to_string(i);
}

// The ids the catalogue adds to the sample books.
int generatedCount() {
    static const int count = [] {
        auto catalogue = nlohmann::json::parse(largeCatalogue());
        int n = 0;
        for (const auto& book : catalogue["Books"])
            if (book["UniqueID"].get<std::string>().rfind("Scale", 0) == 0) ++n;
        return n;
    }();
    return count;
}

// A book of one line, in the languages of the sample book it copies: only its preview is
// packed.
std::string previewSource(const std::string& id, int i) {
    const std::string n = std::to_string(i + 1);
    return "book " + id + "\n" +
           "languages en=English ru=Russian\n"
           "versions bin=1 preview=1 baseresources=1\n"
           "preview BookName: Story " + n + "\n" +
           "  ru: История " + n + "\n" +
           "preview BookDescription: One of a thousand books on the shelves.\n"
           "  ru: Одна из тысячи книг на полках.\n"
           "character Teller\n"
           "  name: Narrator\n"
           "    ru: Рассказчик\n"
           "location Home\n"
           "  name: Home\n"
           "    ru: Дом\n"
           "chapter 1\n"
           "  subchapter at Home\n"
           "    Teller: Once upon a time.\n"
           "      ru: Жили-были.\n";
}

// The preview bundles of the generated books, compiled into `packaged` on a few threads
// (each book is its own compile). A stamp names what was made, so a changed catalogue size
// or bundle layout makes them again.
void makePreviews(const fs::path& root) {
    const fs::path packaged = root / "previews";
    const fs::path stamp = root / "previews.stamp";
    const std::string made = "generated previews: " + std::to_string(generatedCount()) + ", bundle layout " +
                             std::to_string(bookc::kBundleLayoutVersion) + "\n";
    if (fs::exists(stamp) && readFile(stamp) == made) return;
    fs::remove_all(packaged);
    fs::remove(stamp);
    std::atomic<int> next{0};
    std::mutex failureMutex;
    std::string failure;
    auto work = [&] {
        for (int i = next++; i < generatedCount(); i = next++) {
            const std::string id = generatedId(i);
            bookc::BuildResult built = bookc::buildSource(previewSource(id, i), id + ".book");
            std::string error;
            if (!built.ok()) {
                error = bookc::joinDiagnostics(built.diagnostics);
            } else {
                bookc::PackedBundle preview = bookc::packPreview(built.book, built.compiled, {});
                auto written = preview.contents.write(packaged / preview.key);
                if (!written) error = written.error();
            }
            if (!error.empty()) {
                std::lock_guard lock(failureMutex);
                failure = error;
                return;
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back(work);
    for (auto& w : workers)
        w.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    writeFile(stamp, made);
}

// Replaces `to` with a copy of `from`, file by file (a sample rebuild is picked up).
void copyTree(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive);
}

} // namespace

// The sample books first, so the start book stays where a new player finds it.
const std::string& largeCatalogue() {
    static const std::string text = [] {
        nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(
            readFile(std::string(STORIES_SOURCE_DIR) + "/content/catalogue/uncensoredAppData.json"));
        nlohmann::ordered_json& books = catalogue["Books"];
        const nlohmann::ordered_json model = books[0];
        std::vector<std::string> ids;
        for (const auto& book : books)
            ids.push_back(book["UniqueID"].get<std::string>());
        for (int i = 0; books.size() < static_cast<size_t>(kCatalogueBooks); ++i) {
            nlohmann::ordered_json book = model;
            book["UniqueID"] = generatedId(i);
            ids.push_back(book["UniqueID"].get<std::string>());
            books.push_back(std::move(book));
        }
        nlohmann::ordered_json shelves = nlohmann::ordered_json::array();
        const size_t perShelf = ids.size() / kCatalogueShelves;
        for (size_t s = 0; s < static_cast<size_t>(kCatalogueShelves); ++s) {
            nlohmann::ordered_json onShelf = nlohmann::ordered_json::array();
            for (size_t i = s * perShelf; i < (s + 1) * perShelf && i < ids.size(); ++i)
                onShelf.push_back(ids[i]);
            shelves.push_back(
                {{"ID", s == 0 ? catalogue["Genres"][0]["ID"].get<std::string>() : "Shelf" + std::to_string(s)},
                 {"Books", std::move(onShelf)}});
        }
        catalogue["Genres"] = std::move(shelves);
        return catalogue.dump();
    }();
    return text;
}

fs::path largeCatalogueContent(const fs::path& buildDir) {
    const fs::path sample = buildDir / "content";
    const fs::path root = buildDir / "bench" / "large_catalogue";
    makePreviews(root);
    const fs::path content = root / "content";
    copyTree(sample / "server", content / "server");
    copyTree(sample / "packaged", content / "packaged");
    for (const auto& book : fs::directory_iterator(root / "previews"))
        fs::create_directory_symlink(book.path(), content / "packaged" / book.path().filename());
    writeFile(content / "server" / "json" / "uncensoredAppData.json", largeCatalogue());
    writeFile(content / "server" / "json" / "debugUncensoredAppData.json", largeCatalogue());
    return content;
}

} // namespace benchdata
