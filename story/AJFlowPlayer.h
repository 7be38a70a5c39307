#pragma once
// Steps through the flow graph of the open chapter one object at a time and keeps the
// book's story variables. It never moves on by itself: every object it reaches is handed,
// with its successors, to the reading session, which calls Play to go on.
//
// The walk is iterative: a move asked for by a handler while an object is handed out is
// queued and made once that handler returns (moves asked for by one handler in the order
// asked, before those its callers asked for), so a flow that never pauses cannot grow the
// stack. MaxObjectsWithoutPause objects passed in one walk without a pause (a handler that
// asks for no move) end the walk with a FlowContentError naming the loop's objects.
#include "story/AInstruction.h"
#include "story/AJObj.h"
#include "story/FlowTable.h"
#include "story/StorySeams.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A flow object id or successor index that the open chapter does not have.
class FlowLookupError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// A base file or chapter flow that cannot be built into tables (a duplicate id or variable,
// a value that does not read as its type).
class FlowContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The neighbours a flow player reaches; any of them may be absent.
struct AJFlowPlayerServices {
    const IBookContent* BundlesC = nullptr;
    IStoryEconomy* Economy = nullptr;
    IStoryAnalytics* Analytics = nullptr;
    IBookLoadSolver* LoadSolver = nullptr;
};

class AJFlowPlayer {
  public:
    using PausedHandler = std::function<void(const AJObjRef&)>;
    using BranchesHandler = std::function<void(const std::vector<AJObjRef>&)>;
    using EnteredHandler = std::function<void(const AJObj&)>;

    static constexpr size_t MaxObjectsWithoutPause = 100'000;

    explicit AJFlowPlayer(AJFlowPlayerServices services = {});
    AJFlowPlayer(const AJFlowPlayer&) = delete;
    AJFlowPlayer& operator=(const AJFlowPlayer&) = delete;
    AJFlowPlayer(AJFlowPlayer&&) = default;
    AJFlowPlayer& operator=(AJFlowPlayer&&) = default;

    void SetServices(AJFlowPlayerServices services) { services_ = services; }
    // Told of every object the player moves onto, before the session is: tools that walk a
    // book count what they pass with it.
    void SetEnteredObserver(EnteredHandler onEntered) { onEntered_ = std::move(onEntered); }

    // Keeps the session and the callbacks, builds the variable table from the base file and
    // writes the currency variables. Throws FlowContentError on a broken base file.
    void Init(const std::string& bookId, IFlowPlayerHost* bookController, PausedHandler onPaused,
              BranchesHandler onBranchesUpdated, const SafeCurrenciesData& currencies);
    // "Currency.Keys", "Currency.Premium", "Currency.Ruby" from the balances.
    void SetPremiumVars(const SafeCurrenciesData& currencies);
    // The object table of the loaded chapter plus the shared objects.
    void LoadChapterObjects();

    // Moves to the object; a missing id goes to the load recovery and then throws. `place`:
    // where the object was seen before, taken when the table holds that id there.
    void Load(std::string_view id, uint32_t place = NotInTable);
    // Moves along successor i (a Condition: output pin i; a Jump: its target).
    void Play(int index);
    void ReplayCurrentObj();
    void ClearCurrentObj();
    // Runs `then` once the current walk has made every move it queued (at once when none
    // runs): for state the moves asked for just now must still see.
    void WhenSettled(std::function<void()> then);

    // Restores variables the table has (others are ignored), then the balances win.
    // `namesVersion`: the VariableNamesVersion the values were copied under (0: unknown).
    void UpdateBookVariables(const std::map<std::string, int>* variables,
                             const SafeCurrenciesData& currencies, uint64_t namesVersion = 0);
    std::array<int, 2> GetPremiumVars() const; // keys, premium
    int GetVariableValueByName(const std::string& name) const;
    bool IsGlobalVariableExist(const std::string& name) const;
    const StoryVariables& GetBookVariables() const;
    // Changes whenever a value or name of the table does, and is never the same for two
    // tables' states, even across players: a copy stamped with it is known to be current.
    uint64_t VariablesVersion() const { return variablesVersion_; }
    // Changes whenever the set of names does (and so the version too), on the same terms.
    uint64_t VariableNamesVersion() const { return namesVersion_; }

    std::optional<std::string> GetCurrentObjectId() const;
    std::string GetCurrentObjectTechId() const; // throws without a current object
    FlowText GetSpeakerDisplayName(std::string_view id) const;
    FlowText GetLoactionDisplayName(std::string_view id) const;
    AJType GetETypeByID(std::string_view id) const;
    const AJObjRef& GetObjectByID(std::string_view id) const;
    // The jump's target: by the table's link for the current object, else by its id.
    AJObjRef JumpTarget(const AJObj& jump) const;

    // Applies a parsed statement; false when it is not applied (a bad parse, or a premium
    // "=" or "/=", which the economy cannot express).
    bool ApplyInstruction(AInstruction& instruction);
    int CorrectPremiumValueIfClickRewardButtonInChoise(int value, bool clear);

    const AJObjRef& CurrentObj() const { return at_ == NotInTable ? outside_ : table_->at(at_); }
    // The loaded table and the current object's place in it: NotInTable for an object of an
    // earlier table.
    const std::shared_ptr<const FlowTable>& Table() const { return table_; }
    uint32_t CurrentPlace() const { return at_; }
    // The table place of successor i of CurrentObjBranches (NotInTable when unknown).
    uint32_t CurrentBranchPlace(size_t i) const {
        return branchesOf_ == NotInTable ? ownBranchAt_[i]
                                         : table_->place(table_->links(branchesOf_).branches + static_cast<uint32_t>(i));
    }
    const std::vector<AJObjRef>& CurrentObjBranches() const {
        return branchesOf_ == NotInTable ? ownBranches_ : table_->branches(branchesOf_);
    }
    // The wardrobe drops duplicate options and hands the shorter list back.
    void SetCurrentObjBranches(std::vector<AJObjRef> branches);
    // The table by id, ordered; built on first use after a load (the walk needs only the index).
    const std::map<std::string, AJObjRef>& ObjectsList() const;

  private:
    static constexpr uint32_t NotInTable = FlowTable::NotInTable;
    static constexpr uint32_t Unresolved = FlowTable::Unresolved;
    // Where a move leads: its place in the table, or NotInTable and the object (one of an
    // earlier table, whose links are looked up by id). A step in the table carries no
    // object, so that a move neither reads nor counts a reference to it.
    struct Step {
        AJObjRef object;
        uint32_t at = NotInTable;
    };
    const AJObj& objectOf(const Step& step) const {
        return step.at == NotInTable ? *step.object : *table_->at(step.at);
    }

    struct Move {
        enum class Kind { Play, Replay, Reach } kind = Kind::Play;
        int index = 0;
        Step target; // Reach
    };

    const AJObjRef& find(std::string_view id) const;
    uint32_t placeOf(std::string_view id) const; // throws for an id the table lacks
    Step stepTo(std::string_view id) const;
    Step stepAt(uint32_t place, std::string_view id) const; // throws for an unresolved link
    Step successor(int index) const;
    void request(Move move);
    void walk(Move first);
    void perform(const Move& move);
    AJType typeOf(const Step& step) const;
    // Whether the step leads to the container the current object is in.
    bool isCurrentParent(const Step& step) const;
    void setCurrentObj(Step next, bool checkLeaving);
    std::string loopDescription() const;

    AJFlowPlayerServices services_;
    IFlowPlayerHost* host_ = nullptr;
    PausedHandler onPaused_;
    BranchesHandler onBranchesUpdated_;
    EnteredHandler onEntered_;
    // The loaded objects in file order with their links, shared with the chapter's records.
    std::shared_ptr<const FlowTable> table_;
    mutable std::optional<std::map<std::string, AJObjRef>> objects_;
    std::optional<StoryVariables> variables_;
    uint64_t variablesVersion_ = 0;
    uint64_t namesVersion_ = 0;
    void variablesChanged();
    void namesChanged();
    // The balances' entries, asked for at every snapshot; entries are never erased, so the
    // pointers hold until the table is rebuilt.
    int* keysValue_ = nullptr;
    int* premiumValue_ = nullptr;
    int* rubyValue_ = nullptr;
    // The current object: the table's object at place at_, else outside_ (one of an earlier
    // table, or none).
    uint32_t at_ = NotInTable;
    AJObjRef outside_;
    // Tables replaced while a walk runs, kept until it ends: its handlers hold references to
    // objects of the table that was loaded when they were called.
    std::vector<std::shared_ptr<const FlowTable>> replacedInWalk_;
    // The current object's successors: the table's list of the object at branchesOf_, or
    // else the player's own (an object of an earlier table, or a list handed back), with
    // their places.
    uint32_t branchesOf_ = NotInTable;
    std::vector<AJObjRef> ownBranches_;
    std::vector<uint32_t> ownBranchAt_;
    std::vector<AJObjRef> nextBranches_; // reused for every move, so a step allocates nothing
    std::vector<uint32_t> nextBranchAt_;
    // The walk in progress: moves its handlers asked for, and what waits for it to settle.
    bool walking_ = false;
    std::vector<Move> asked_;
    std::vector<Move> pendingBuffer_;
    std::vector<std::function<void()>> whenSettled_;
    // The last objects passed (a ring), to name a loop: kept only over the last moves
    // before the limit, the only ones a loop's name is taken from.
    static constexpr size_t RecentKept = 64;
    bool keepRecent_ = false;
    std::array<std::string, RecentKept> recentIds_;
    size_t recentCount_ = 0;
};
