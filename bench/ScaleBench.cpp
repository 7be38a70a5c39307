// Scale: a catalogue of 1,000 books on 25 shelves, made here from the sample catalogue's
// first book, parsed into the catalogue record and the readable books.
#include "bench/support/PeakMemory.h"
#include "bench/support/QuietLog.h"
#include "story/CatalogueReader.h"
#include "story/ServerStoriesJSONData.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kBooks = 1000, kShelves = 25;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The sample catalogue with copies of its first book, each of its own id, added up to
// kBooks books, and every book on one of kShelves shelves of kBooks / kShelves (the sample
// books first, so the start book stays where a new player finds it).
const std::string& largeCatalogue() {
    static const std::string text = [] {
        nlohmann::ordered_json catalogue =
            nlohmann::ordered_json::parse(readFile(std::string(STORIES_SOURCE_DIR) + "/content/catalogue/uncensoredAppData.json"));
        nlohmann::ordered_json& books = catalogue["Books"];
        const nlohmann::ordered_json model = books[0];
        std::vector<std::string> ids;
        for (const auto& book : books)
            ids.push_back(book["UniqueID"].get<std::string>());
        for (int i = 0; books.size() < static_cast<size_t>(kBooks); ++i) {
            nlohmann::ordered_json book = model;
            book["UniqueID"] = "Scale" + std::to_string(i);
            ids.push_back(book["UniqueID"].get<std::string>());
            books.push_back(std::move(book));
        }
        nlohmann::ordered_json shelves = nlohmann::ordered_json::array();
        const size_t perShelf = ids.size() / kShelves;
        for (size_t s = 0; s < static_cast<size_t>(kShelves); ++s) {
            nlohmann::ordered_json onShelf = nlohmann::ordered_json::array();
            for (size_t i = s * perShelf; i < (s + 1) * perShelf && i < ids.size(); ++i)
                onShelf.push_back(ids[i]);
            shelves.push_back({{"ID", s == 0 ? catalogue["Genres"][0]["ID"].get<std::string>() : "Shelf" + std::to_string(s)},
                               {"Books", std::move(onShelf)}});
        }
        catalogue["Genres"] = std::move(shelves);
        return catalogue.dump();
    }();
    return text;
}

void CatalogueParse(benchmark::State& state) {
    benchdata::QuietLog quiet;
    const std::string& text = largeCatalogue();
    benchdata::resetPeakMemory();
    size_t readable = 0;
    for (auto _ : state) {
        auto record = ReadServerStoriesJSONData(text);
        if (!record) {
            state.SkipWithError(record.error().c_str());
            return;
        }
        readable = BuildAvailableBooks(*record, "en").size();
    }
    state.counters["readable_books"] = static_cast<double>(readable);
    state.counters["catalogue_MB"] = static_cast<double>(text.size()) / 1e6;
    benchdata::reportPeakMemory(state);
}

} // namespace

BENCHMARK(CatalogueParse)->Name("scale/catalogue_parse")->Unit(benchmark::kMillisecond);
