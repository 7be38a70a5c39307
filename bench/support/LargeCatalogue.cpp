#include "bench/support/LargeCatalogue.h"

#include "tools/bookc/BookTool.h"
#include "tools/bookc/Packer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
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

// Runs `job(0..count-1)` on the machine's threads; the first failure is thrown once all
// have stopped.
void onThreads(int count, const std::function<void(int)>& job) {
    std::atomic<int> next{0};
    std::mutex failureMutex;
    std::string failure;
    auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (const std::exception& e) {
                std::lock_guard lock(failureMutex);
                if (failure.empty()) failure = e.what();
                next = count;
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back(work);
    for (auto& w : workers)
        w.join();
    if (!failure.empty()) throw std::runtime_error(failure);
}

bookc::BuildResult compiledBook(int i) {
    const std::string id = generatedId(i);
    bookc::BuildResult built = bookc::buildSource(previewSource(id, i), id + ".book");
    if (!built.ok()) throw std::runtime_error(bookc::joinDiagnostics(built.diagnostics));
    return built;
}

// Drawing a book's covers and banners takes about half a second; a thousand of them would
// take minutes. The first few books are packed whole; every other book's preview is the one
// of a drawn book (its pictures, in another hue than the book's own) with the book's own id
// in its paths and its own string tables.
constexpr int kDrawnBooks = 8;

bookc::PackedBundle previewLike(const bookc::PackedBundle& drawn, const std::string& drawnId,
                                const bookc::BuildResult& built) {
    const std::string& id = built.book.id;
    const std::string name = bookc::bundleName(id, bookc::BundleKind::Preview, 0, built.book.previewVersion);
    bookc::PackedBundle out{bookc::BundleKind::Preview, 0, name, bookc::bundleKey(id, name), {}};
    const std::string from = "/" + drawnId + "/", to = "/" + id + "/";
    for (const bookc::BundleAsset& asset : drawn.contents.assets()) {
        std::string path = asset.path;
        const size_t root = path.find(from);
        if (root == std::string::npos) throw std::runtime_error("a preview asset outside its book: " + path);
        path.replace(root, from.size(), to);
        if (asset.kind == "sprite") {
            out.contents.addSliced(std::move(path), asset.bytes, asset.border);
        } else if (asset.kind == "text" && built.compiled.previewStrings.count(asset.name)) {
            out.contents.add(std::move(path), "text", built.compiled.previewStrings.at(asset.name).dump(1));
        } else {
            // Anything else may carry the drawn book's own content: made here, it would lie.
            throw std::runtime_error("a preview asset the benchmark cannot make for another book: " + asset.path);
        }
    }
    return out;
}

std::string writtenBytes(const bookc::PackedBundle& bundle, const fs::path& file) {
    auto written = bundle.contents.write(file);
    if (!written) throw std::runtime_error(written.error());
    return readFile(file);
}

// The preview bundles of the generated books, in `root`/previews. They are kept between
// runs under a stamp naming their number; the drawn books are packed on every run, and a
// drawn bundle that differs from the kept one (the book compiler or its packer changed)
// makes them all again.
void makePreviews(const fs::path& root) {
    const fs::path packaged = root / "previews";
    const fs::path stamp = root / "previews.stamp";
    const std::string made = "generated previews from " + std::to_string(kDrawnBooks) + " drawn ones: " +
                             std::to_string(generatedCount()) + ", bundle layout " +
                             std::to_string(bookc::kBundleLayoutVersion) + "\n";
    const int drawnCount = std::min(kDrawnBooks, generatedCount());
    std::vector<bookc::PackedBundle> drawn(static_cast<size_t>(drawnCount));
    std::vector<std::string> drawnBytes(drawn.size());
    onThreads(drawnCount, [&](int i) {
        const bookc::BuildResult built = compiledBook(i);
        drawn[i] = bookc::packPreview(built.book, built.compiled, {});
        drawnBytes[i] = writtenBytes(drawn[i], root / "drawn" / drawn[i].key);
    });
    bool kept = fs::exists(stamp) && readFile(stamp) == made;
    for (size_t i = 0; kept && i < drawn.size(); ++i)
        kept = fs::exists(packaged / drawn[i].key) && readFile(packaged / drawn[i].key) == drawnBytes[i];
    if (kept) return;
    fs::remove_all(packaged);
    fs::remove(stamp);
    onThreads(generatedCount(), [&](int i) {
        if (i < drawnCount) {
            writeFile(packaged / drawn[i].key, drawnBytes[i]);
            return;
        }
        const int like = i % drawnCount;
        const bookc::PackedBundle preview = previewLike(drawn[like], generatedId(like), compiledBook(i));
        auto written = preview.contents.write(packaged / preview.key);
        if (!written) throw std::runtime_error(written.error());
    });
    writeFile(stamp, made);
}

// The generated shelves' names, English and Russian; the first shelf is the sample's own.
struct ShelfName {
    const char* english;
    const char* russian;
};
constexpr ShelfName kShelfNames[] = {
    {"Fantasy", "Фэнтези"},           {"Mystery", "Тайны"},
    {"Detective", "Детектив"},        {"Thriller", "Триллер"},
    {"Horror", "Ужасы"},              {"Adventure", "Приключения"},
    {"Drama", "Драма"},               {"Comedy", "Комедия"},
    {"Science fiction", "Фантастика"}, {"History", "История"},
    {"Vampires", "Вампиры"},          {"Magic academy", "Академия магии"},
    {"School", "Школа"},              {"Office romance", "Служебный роман"},
    {"Royalty", "Короли и королевы"}, {"Pirates", "Пираты"},
    {"Dystopia", "Антиутопия"},       {"Supernatural", "Сверхъестественное"},
    {"Crime", "Криминал"},            {"Teen", "Подростки"},
    {"Family", "Семья"},              {"Travel", "Путешествия"},
    {"Sports", "Спорт"},              {"Fairy tales", "Сказки"},
};
constexpr int kShelfNameCount = static_cast<int>(std::size(kShelfNames));

std::string shelfId(int s) {
    return "Shelf" + std::to_string(s);
}

// The name of generated shelf `s` (from 1) in one language; a second round of names is
// numbered.
std::string shelfName(int s, bool russian) {
    const ShelfName& name = kShelfNames[(s - 1) % kShelfNameCount];
    std::string text = russian ? name.russian : name.english;
    if (const int round = (s - 1) / kShelfNameCount; round > 0) text += " " + std::to_string(round + 1);
    return text;
}

// The app's resources with the generated shelves' names added to its localisation table,
// as the sample shelves have theirs there. Files are linked, not copied, where they can be.
void writeResources(const fs::path& to) {
    const fs::path from = fs::path(STORIES_SOURCE_DIR) / "resources";
    const fs::path table = fs::path("localisation") / "LocalizTable.json";
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path rel = entry.path().lexically_relative(from);
        if (entry.is_directory()) {
            fs::create_directories(to / rel);
        } else if (entry.is_regular_file() && rel != table) {
            std::error_code linked;
            fs::create_hard_link(entry.path(), to / rel, linked);
            if (linked) fs::copy_file(entry.path(), to / rel);
        }
    }
    nlohmann::ordered_json localisation = nlohmann::ordered_json::parse(readFile(from / table));
    nlohmann::ordered_json& rows = localisation["dataArray"];
    const nlohmann::ordered_json model = rows.at(0);
    for (int s = 1; s < kCatalogueShelves; ++s) {
        nlohmann::ordered_json row = model;
        const std::string english = shelfName(s, false);
        for (auto& [column, text] : row.items())
            text = english; // languages without a translation show the English name
        row["id"] = "GenreName_" + shelfId(s);
        row["russian"] = shelfName(s, true);
        rows.push_back(std::move(row));
    }
    writeFile(to / table, localisation.dump(2));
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
                {{"ID", s == 0 ? catalogue["Genres"][0]["ID"].get<std::string>() : shelfId(static_cast<int>(s))},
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
    writeResources(content / "resources");
    return content;
}

} // namespace benchdata
