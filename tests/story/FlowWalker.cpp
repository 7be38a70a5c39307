/*
 * Plays a chapter with the flow player once for each way out of the branch points it meets and
 * records how the paths stop. The walker is also the player's host, its economy and the receiver
 * of script effects, so calls made during a step come back into the same object. A path runs until
 * it ends or splits; a split stacks its ways with the variables and balances of that moment, and
 * the run loop restores them one by one until the stack is empty. Exceptions and chapter ends land
 * in one field, which stops the path and becomes an entry in the report.
 */
#include "FlowWalker.h"

#include "story/DialogChoice.h"
#include "story/StoryScript.h"

#include <optional>

namespace flowtest {

// Holds for a report without branch points as well, so a chapter that failed before its first
// choice passes here; the ends have to be looked at too.
bool FlowWalkReport::everyWayTaken() const {
    for (const auto& [id, ways] : choices)
        for (int i = 0; i < ways; ++i)
            if (!taken.contains({id, i})) return false;
    for (const auto& [id, ways] : conditions)
        for (int i = 0; i < ways; ++i)
            if (!taken.contains({id, i})) return false;
    return true;
}

int FlowWalkReport::count(WalkEnd kind) const {
    int n = 0;
    for (const auto& end : ends)
        n += end.kind == kind;
    return n;
}

const char* WalkEndName(WalkEnd kind) {
    switch (kind) {
    case WalkEnd::LeftFlowFragment:
        return "LeftFlowFragment";
    case WalkEnd::LeftSubchapter:
        return "LeftSubchapter";
    case WalkEnd::EndOfBook:
        return "EndOfBook";
    case WalkEnd::Rejoined:
        return "Rejoined";
    case WalkEnd::Looped:
        return "Looped";
    case WalkEnd::Failed:
        return "Failed";
    }
    return "";
}

namespace {

// A way out of a branch point, to be played from the state saved there.
struct PendingWay {
    std::string pointId;
    int way = 0;
    bool isCondition = false;
    // Both are copies and both are needed: the player keeps the variables, while the walker keeps
    // the balances outside it.
    StoryVariables variables;
    SafeCurrenciesData balances;
};

class Walker : public IFlowPlayerHost, public IStoryEconomy, public IStoryScriptEffects {
  public:
    Walker(const AJLinkerOutputBase& base, const AJLinkerOutputChapterFlow& flow, const WalkOptions& options)
        : options_(options), balances_(options.balances) {
        files_.Base = base;
        files_.ChapterFlow = flow;
        // The player keeps the address of files_ and of the walker itself, so a Walker must stay
        // where it was built and not be copied or moved.
        player_.SetServices({&files_, this, nullptr, nullptr});
    }

    FlowWalkReport run(const std::string& entryId) {
        try {
            player_.Init("walk", this, {}, {}, balances_);
            player_.LoadChapterObjects();
        } catch (const std::exception& e) {
            report_.ends.push_back({WalkEnd::Failed, entryId, e.what()});
            return report_;
        }
        startPath();
        guard([&] { player_.Load(entryId); });
        walkPath();
        while (!pending_.empty()) {
            // Taken off the stack before the walk, because walkPath() may push new ways and so
            // move the stack's storage.
            PendingWay next = std::move(pending_.back());
            pending_.pop_back();
            startPath();
            balances_ = next.balances;
            guard([&] {
                player_.ClearCurrentObj();
                // Variables and balances go back before the point is loaded. An instruction that
                // opened the wardrobe was saved after it had run, and this block goes straight to
                // Play(), so the walker does not run it a second time.
                player_.UpdateBookVariables(&next.variables, balances_);
                player_.Load(next.pointId);
                // Noted before Play(), so a way that throws counts as taken and shows up as a
                // Failed end instead.
                report_.taken.insert({next.pointId, next.way});
                // Coming back to this point on the same path then ends as Looped; without this
                // line it would pass for Rejoined.
                pathSeen_.insert(next.pointId);
                if (next.isCondition) {
                    player_.Play(next.way);
                } else {
                    player_.Play(next.way);
                    report_.reached.insert(currentId());
                    player_.Play(0); // the chosen option is shown in passing, then the flow goes on
                }
            });
            walkPath();
        }
        return report_;
    }

  private:
    void startPath() {
        pathSeen_.clear();
        ended_.reset();
        split_ = false;
        steps_ = 0;
    }

    std::string currentId() const {
        return player_.CurrentObj() ? std::string(player_.CurrentObj()->Properties.Id) : std::string();
    }

    template <class F> void guard(F&& step) {
        // Once the path has ended, further steps do nothing, so callers can chain guarded steps
        // without checking in between.
        if (ended_) return;
        try {
            step();
        } catch (const std::exception& e) {
            ended_ = WalkPathEnd{WalkEnd::Failed, currentId(), e.what()};
        }
    }

    void walkPath() {
        // The loop is left only with ended_ set or split_ true. That is why ended_ can be read
        // below once split_ is ruled out; a split path adds no end of its own, as its ways bring
        // theirs.
        while (!ended_ && !split_) {
            const AJObjRef object = player_.CurrentObj();
            if (!object) {
                ended_ = WalkPathEnd{WalkEnd::Failed, "", "no current object"};
                break;
            }
            const std::string id(object->Properties.Id);
            report_.reached.insert(id);
            // An object may appear once on a path, and steps_ counts only new ones: with maxSteps
            // 3, the fourth new object ends the path. Both cases are reported as Looped.
            if (!pathSeen_.insert(id).second || ++steps_ > options_.maxSteps) {
                ended_ = WalkPathEnd{WalkEnd::Looped, id, ""};
                break;
            }
            // Inside this switch, break goes on to the Play(0) below, while continue skips it and
            // returns to the loop test. A case that has ended or split the path must use continue,
            // or the player would move on.
            switch (object->EType) {
            case AJType::DialogueFragment:
                if (player_.CurrentObjBranches().size() >= 2) {
                    checkChoice(*object);
                    branchPoint(id, static_cast<int>(player_.CurrentObjBranches().size()), false);
                    continue;
                }
                break;
            case AJType::Instruction: {
                EInstructionOutcome outcome = EInstructionOutcome::Finished;
                guard([&] { outcome = RunInstruction(player_, object->Properties.Expression, *this); });
                if (ended_) continue;
                if (outcome == EInstructionOutcome::EndOfBook) {
                    ended_ = WalkPathEnd{WalkEnd::EndOfBook, id, ""};
                    continue;
                }
                if (outcome == EInstructionOutcome::OpenedWardrobe) {
                    branchPoint(id, static_cast<int>(player_.CurrentObjBranches().size()), false);
                    continue;
                }
                break;
            }
            case AJType::Condition:
                // Both outputs are walked whatever the expression gives, so a missing one comes to
                // light as a Failed end when its way is played.
                branchPoint(id, 2, true);
                continue;
            default:
                break;
            }
            guard([&] { player_.Play(0); });
        }
        if (split_) return;
        ended_->variables = player_.GetBookVariables();
        report_.ends.push_back(*ended_);
    }

    // A new branch point splits the path: each way is played later from the state saved
    // here. A known one ends the path, as its ways are explored from their first arrival.
    void branchPoint(const std::string& id, int ways, bool isCondition) {
        auto& known = isCondition ? report_.conditions : report_.choices;
        // The report's own map serves as the list of known points. If three options lead to one
        // condition, the first arrival splits there and the other two end as Rejoined, each
        // keeping the variables it came with.
        if (known.contains(id)) {
            ended_ = WalkPathEnd{WalkEnd::Rejoined, id, ""};
            return;
        }
        known[id] = ways;
        for (int way = ways - 1; way >= 0; --way) // reversed so that way 0 is played first
            pending_.push_back({id, way, isCondition, player_.GetBookVariables(), balances_});
        split_ = true;
    }

    void checkChoice(const AJObj& question) {
        if (!options_.strings) return;
        const auto& branches = player_.CurrentObjBranches();
        const AJMetaCharacterData* speaker = nullptr;
        AJMetaCharacterData unknown;
        if (options_.meta) {
            // The speaker is taken from the first option, and the caller makes sure there are at
            // least two. With no match the problem is noted and an empty character is used, so the
            // scripts are still checked.
            for (const auto& character : options_.meta->Characters)
                if (character.AID == branches[0]->Properties.Speaker) speaker = &character;
            if (!speaker)
                report_.problems.push_back(std::string(question.Properties.Id) +
                                           ": choice speaker is not a meta character");
        }
        DialogChoice choice(std::string(question.Properties.TechnicalName), branches, "Player", "",
                            speaker ? *speaker : unknown, *options_.strings,
                            {player_.GetBookVariables(), options_.pricing, false});
        for (size_t i = 0; i < choice.Entries.size(); ++i) {
            const ChoiceEntry& entry = *choice.Entries[i];
            // The type is tested before EntryAs, so the pointer is used only for an entry of that
            // kind. Options are numbered from 0 in the message: the third one is "option 2".
            bool bad = (entry.Type == EChoiceEntryType::WithPrice &&
                        choice.EntryAs<ChoiceEntryWithPrice>(i)->BadParse) ||
                       (entry.Type == EChoiceEntryType::WithCondition &&
                        choice.EntryAs<ChoiceEntryWithCondition>(i)->BadParse);
            if (bad)
                report_.problems.push_back(std::string(question.Properties.Id) + ": option " +
                                           std::to_string(i) + " script fails to parse");
        }
    }

    // IFlowPlayerHost: how the chapter ended follows from where the flow stood.
    void EndCurrentChapter() override {
        const AJObjRef& current = player_.CurrentObj();
        WalkEnd kind = WalkEnd::LeftSubchapter;
        // Without a current object, or with a parent that is not in the object list, the end
        // counts as LeftSubchapter.
        if (current) {
            auto parent = player_.ObjectsList().find(std::string(current->Properties.Parent));
            if (parent != player_.ObjectsList().end() && parent->second->EType == AJType::FlowFragment)
                kind = WalkEnd::LeftFlowFragment;
        }
        ended_ = WalkPathEnd{kind, currentId(), ""};
    }
    std::string GetBookID() const override { return "walk"; }
    int GetCurrentChapterN() const override { return 1; }
    std::string GetCurrentChapterVersion() const override { return ""; }
    std::optional<KarmaIndicator> GetKarmaIndicator() const override { return std::nullopt; }
    bool IsRewardButtonMarked() const override { return false; }
    float GetCostRewardButtonChoise() const override { return 1; }
    void ClearRewardButtonMark() override {}

    // IStoryEconomy: balances change and come back into the flow, as the accounting does.
    bool UseCurrencies(EShopSection section, int amount) override {
        // The amount is signed: -2 takes 100 hearts to 98. No charge is refused, so paid ways are
        // walked even when the balance goes below zero. The new balances go back into the player's
        // variables, where later conditions read them.
        if (section == EShopSection::Hearts) balances_.Hearts += amount;
        if (section == EShopSection::Tickets) balances_.Tickets += amount;
        player_.SetPremiumVars(balances_);
        return true;
    }

    // IStoryScriptEffects: nothing shown; the parse failures are what matter here.
    InstructionPricing GetInstructionPricing() const override { return {options_.pricing, false, false}; }

    WalkOptions options_;
    BookContentFiles files_;
    // Declared after files_, so it is destroyed first and its pointer to the files stays valid to
    // the end.
    AJFlowPlayer player_;
    SafeCurrenciesData balances_;
    FlowWalkReport report_;
    std::vector<PendingWay> pending_;
    std::set<std::string> pathSeen_;
    std::optional<WalkPathEnd> ended_;
    bool split_ = false;
    size_t steps_ = 0;
};

} // namespace

FlowWalkReport WalkChapter(const AJLinkerOutputBase& base, const AJLinkerOutputChapterFlow& flow,
                           const std::string& entryId, const WalkOptions& options) {
    Walker walker(base, flow, options);
    return walker.run(entryId);
}

} // namespace flowtest
