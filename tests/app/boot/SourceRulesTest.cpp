// Rules of the source tree, read from the files: the foundation reaches the subsystems built
// on it only through hooks (it includes none of their headers but the records its save
// holds), the story engine reaches the reading screen only through its own seams, and each
// component type of the game is registered in one place, beside its class.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file; // relative to the source root
    int line = 0;
    std::string target;
};

// Every line of the sources under `folder` that matches `pattern`, with its first group.
std::vector<Include> MatchesUnder(const std::string& folder, const std::regex& pattern) {
    const fs::path root(STORIES_SOURCE_DIR);
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, pattern))
                out.push_back({fs::relative(entry.path(), root).generic_string(), n, m[1].str()});
        }
    }
    return out;
}

std::vector<Include> IncludesUnder(const std::string& folder) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    return MatchesUnder(folder, include);
}

bool StartsWithAny(const std::string& path, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes)
        if (path.rfind(p, 0) == 0) return true;
    return false;
}

struct Layer {
    std::string folder;
    std::vector<std::string> above; // folders it must not include
    std::set<std::string> allowed;  // headers of those folders it may include
};

std::vector<std::string> Violations(const Layer& layer) {
    std::vector<std::string> found;
    for (const Include& inc : IncludesUnder(layer.folder))
        if (StartsWithAny(inc.target, layer.above) && !layer.allowed.count(inc.target))
            found.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
    return found;
}

// The records the save holds (its chat, cards, offers, calendar, journals and social parts,
// and the currency sections of its accounting).
const std::set<std::string> kSaveRecords = {
    "accounts/SocialData.h",      "chat/ChatSaveData.h",  "economy/CalendarRecords.h",
    "economy/CardsDataCollection.h", "economy/EShopSection.h", "economy/HardOffersData.h",
    "economy/JournalRecords.h",
};

TEST(SubsystemLayers, TheFoundationIncludesNoHigherSubsystemButTheSaveRecords) {
    const Layer foundation{"foundation", {"home/", "economy/", "accounts/", "reading/", "chat/"}, kSaveRecords};
    EXPECT_EQ(Violations(foundation), std::vector<std::string>{});
}

TEST(SubsystemLayers, TheStoryEngineIncludesNothingOfTheReadingScreen) {
    const Layer story{"story", {"reading/"}, {}};
    EXPECT_EQ(Violations(story), std::vector<std::string>{});
}

TEST(SubsystemLayers, TheScanSeesIncludes) {
    // A scan that reads nothing would pass the checks above.
    bool seen = false;
    for (const Include& inc : IncludesUnder("foundation"))
        seen = seen || (inc.file == "foundation/SaveLoadData.h" && inc.target == "chat/ChatSaveData.h");
    EXPECT_TRUE(seen);
}

TEST(SourceRules, EveryComponentTypeOfTheGameIsRegisteredOnce) {
    // A registration by the macro beside the class, or a registerComponent call; the engine's
    // own kit registers in its start-up functions and is left out.
    static const std::regex registration(
        R"re((?:ENGINE_REGISTER_COMPONENT\(\s*|registerComponent<\s*)([A-Za-z_][A-Za-z0-9_:]*))re");
    std::map<std::string, std::vector<std::string>> places;
    for (const char* folder : {"foundation", "story", "reading", "home", "economy", "accounts", "chat", "app"})
        for (const Include& r : MatchesUnder(folder, registration))
            places[r.target].push_back(r.file + ":" + std::to_string(r.line));
    ASSERT_TRUE(places.count("GameController")) << "the scan sees the registrations";
    for (const auto& [type, where] : places)
        EXPECT_EQ(where.size(), 1u) << type << " is registered at " << ::testing::PrintToString(where);
}

} // namespace
