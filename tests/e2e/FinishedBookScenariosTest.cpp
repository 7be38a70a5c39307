// A sample book read to its end by taps, as a player would: from its cover on the home
// through the preview's start into the reading screen, every line tapped on and the free
// option of each choice taken, up to the end page; then what analytics wrote of it.
#include "GameHarness.h"

#include "reading/EndChapterHandler.h"
#include "reading/UIBookInfo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

// A returning player with tickets for a first chapter.
constexpr const char* kReturningSave = R"({"Stats":{},"Currencies":{"Hearts":10,"Tickets":5}})";

// The choice buttons on screen, in their order.
std::vector<engine::Object*> ChoiceButtons(UIBookInfo& screen) {
    std::vector<engine::Object*> out;
    engine::Object* pattern = screen.ChoiceEntryPattern.get();
    if (!pattern || !pattern->parent()) return out;
    for (size_t i = 0; i < pattern->parent()->childCount(); ++i) {
        engine::Object* child = pattern->parent()->child(i);
        if (child != pattern && child->activeInHierarchy() && !child->name().empty() &&
            std::isdigit(static_cast<unsigned char>(child->name()[0])))
            out.push_back(child);
    }
    return out;
}

// Where a tap moves the story on: the Next button of a full-height book, else the screen's
// tap area.
engine::Object* TapArea(UIBookInfo& screen) {
    if (engine::Object* next = screen.unsensoredNextButton.get(); next && next->activeInHierarchy()) return next;
    engine::Object* area = screen.object().findPath("TopAndCharacter/Root/ContinueHandlerWrapper");
    return area && area->activeInHierarchy() ? area : nullptr;
}

// Taps through the open book until its end page shows: the offered look and name, the
// screen's Next for every line, the last (free) option of every choice.
bool ReadToTheEndPage(GameRun& run) {
    for (int taps = 0; taps < 200; ++taps) {
        if (run.live<EndChapterHandler>()) return true;
        UIBookInfo* screen = UIBookInfo::Instance;
        if (!screen) return false;
        engine::Object* intro = nullptr; // the look chooser, then the name entry
        for (engine::Object* window : {screen->ChooseYourLookTF.get(), screen->TypeYourNameTF.get()})
            if (window && window->activeInHierarchy()) intro = window->findPath("AcceptButton");
        const std::vector<engine::Object*> choices = ChoiceButtons(*screen);
        if (intro)
            run.tap(*intro);
        else if (!choices.empty())
            run.tap(*choices.back());
        else if (engine::Object* area = TapArea(*screen))
            run.tap(*area);
        run.run(0.5);
    }
    return run.live<EndChapterHandler>() != nullptr;
}

std::vector<nlohmann::json> Records(const GameWorld& world, const std::string& call) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : world.analyticsJournal()) {
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_object() && record.value("call", "") == call) out.push_back(record);
    }
    return out;
}

bool HasNamed(const GameWorld& world, const std::string& name) {
    for (const nlohmann::json& r : Records(world, "LogEvent"))
        if (r.value("name", "") == name) return true;
    return false;
}

// The sample catalogue with the little book among the dating books: two of them then stand
// in English, so finishing one is not yet finishing them all.
std::string CatalogueWithTwoDatingBooks() {
    std::ifstream in(std::string(STORIES_BINARY_DIR) + "/content/server/json/uncensoredAppData.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(text.str());
    for (auto& book : catalogue["Books"])
        if (book["UniqueID"] == "Zozizoze_Mini") book["DatingCategory"]["IsDating"] = true;
    return catalogue.dump();
}

TEST(FinishedBook, TheEndOfABookReportsTheSettingsTokenAndCountsTheCataloguesBooks) {
    GameWorld world;
    world.storeConsent();
    world.storeSave(kReturningSave);
    world.backend().script("/json/uncensoredAppData.json", {.body = CatalogueWithTwoDatingBooks()});
    const GameSettings settings = world.defaults();
    ASSERT_FALSE(settings.finishedStoryToken1.empty()) << "the settings file names the token";
    GameRun run(world, settings);
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();

    ASSERT_TRUE(run.launchFromHome("Zozizoze_Mini"));
    ASSERT_TRUE(run.runUntil([&] { return UIBookInfo::Instance != nullptr; }, 10));
    run.run(2);
    ASSERT_TRUE(ReadToTheEndPage(run));
    run.run(1);

    const auto tokens = Records(world, "TrackEvent");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].value("name", ""), settings.finishedStoryToken1) << "the first finished book's token";
    EXPECT_EQ(run.settings().getInt("Events_FinishDating_Count"), 1);
    EXPECT_FALSE(HasNamed(world, "Prog_all_dates")) << "one of the catalogue's two dating books";
    EXPECT_FALSE(HasNamed(world, "Prog_1_stor")) << "a dating book is not counted among the stories";
}

} // namespace
} // namespace e2e
