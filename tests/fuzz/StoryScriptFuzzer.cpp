// The story script: statements, comparisons and whole expressions on a book's variables.
#include "story/ACondition.h"
#include "story/AInstruction.h"
#include "story/AJFlowPlayer.h"
#include "story/BookFiles.h"
#include "story/StoryScript.h"

#include "engine/base/Log.h"

#include <cstdint>
#include <string>

namespace {

// Gives the same bytes, as script text, to the statement parser, the condition parser, the
// expression check and a full run against a player. The results are thrown away, so only a crash,
// a hang or an escaped exception counts as a finding. The effects do nothing except supply the
// pricing, which the parser and the run both use.
class Effects : public IStoryScriptEffects {
  public:
    void OnCheckpoint() override {}
    void OnRestart() override {}
    void OnEndOfBook() override {}
    void OnOpenWardrobe() override {}
    InstructionPricing GetInstructionPricing() const override { return pricing; }
    bool SkipInstruction(const AInstruction&) override { return false; }
    void OnCurrencyChanged(const std::string&, int) override {}
    void OnRemember() override {}
    void OnCard(const std::string&) override {}
    void OnLocation(int) override {}
    void OnMusic(EMusicType) override {}
    InstructionPricing pricing;
};

class Economy : public IStoryEconomy {
  public:
    // Every charge succeeds, so a script that spends is not stopped for lack of funds.
    bool UseCurrencies(EShopSection, int) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::log::Capture quiet;
    static BookContentFiles book = [] {
        BookContentFiles b;
        // Gold and Karma start at the two ends of the int range, so a change of one can already
        // overflow.
        b.Base.GlobalVariables = {
            {"Currency", "", {{"Gold", "Integer", "-2147483648", ""}, {"Karma", "Integer", "2147483647", ""}}},
            {"General", "", {{"A", "Integer", "10", ""}, {"Flag", "Boolean", "true", ""}}},
            {"Location", "", {{"loc", "Integer", "0", ""}}},
        };
        return b;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Economy economy;
    AJFlowPlayer player{{&book, &economy, nullptr, nullptr}};
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    player.Init("Fuzz", nullptr, {}, {}, {2147483647, -2147483647 - 1, 0});
    Effects effects;
    effects.pricing.Rule.CatalogueLoaded = true;
    effects.pricing.Rule.PremiumChoicesCostMultiplier = 2.5f;
    (void)AInstruction(text, player.GetBookVariables(), effects.pricing);
    (void)ACondition(text, player.GetBookVariables());
    (void)CheckConditionExpression(text, player.GetBookVariables());
    (void)RunInstruction(player, text, effects);
    quiet.clear();
    return 0;
}
