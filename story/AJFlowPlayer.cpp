/*
 * Moves a current position through the chapter's flow graph and keeps the story variables that the
 * script reads and changes. A request to move starts a walk; each object reached is announced to
 * the handlers, and moves they ask for are queued and made by the same loop until a step asks for
 * nothing. Objects are normally addressed by their place in the loaded table, while an object from
 * a replaced table is held by pointer with its own successor list. Init must build the variables
 * before instructions can run, and LoadChapterObjects must load a chapter before ids can be found.
 */
#include "story/AJFlowPlayer.h"

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "story/DynamicReplaceContentHelper.h"
#include "story/ScriptText.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

const StoryVariables& emptyVariables() {
    static const StoryVariables empty;
    return empty;
}

const std::shared_ptr<const FlowTable>& emptyTable() {
    // Stands in for a chapter until one is loaded, so lookups run on an empty table and fail as
    // unknown ids instead of meeting a null pointer.
    static const auto empty = FlowTable::Of({}, {});
    return empty;
}

} // namespace

AJFlowPlayer::AJFlowPlayer(AJFlowPlayerServices services) : services_(services), table_(emptyTable()) {}

namespace {

// One counter for every player and both stamps, so a number never names two tables' states.
uint64_t nextTableStamp() {
    // The first stamp handed out is 1, which leaves 0 free to mean "no known version" in
    // UpdateBookVariables.
    static std::atomic<uint64_t> changes{0};
    return ++changes;
}

} // namespace

void AJFlowPlayer::variablesChanged() {
    variablesVersion_ = nextTableStamp();
}

void AJFlowPlayer::namesChanged() {
    namesVersion_ = nextTableStamp();
    // A change of names is also a change of the table, so whoever watches just the variables'
    // version notices it too.
    variablesChanged();
}

void AJFlowPlayer::Init(const std::string& /*bookId*/, IFlowPlayerHost* bookController,
                        PausedHandler onPaused, BranchesHandler onBranchesUpdated,
                        const SafeCurrenciesData& currencies) {
    host_ = bookController;
    onPaused_ = std::move(onPaused);
    onBranchesUpdated_ = std::move(onBranchesUpdated);
    variables_.reset();
    // These point into the table dropped on the line above, so they must go with it;
    // SetPremiumVars finds them again in the new one.
    keysValue_ = premiumValue_ = rubyValue_ = nullptr;
    namesChanged();
    if (!services_.BundlesC) throw FlowContentError("no book content to build the story variables from");

    // Built aside and moved in at the end: if a declaration is bad and this throws, the player is
    // left with no variables rather than with half of them.
    StoryVariables table;
    for (const AJNamespace& space : services_.BundlesC->GetBaseJSONFile().GlobalVariables) {
        for (const AJVariable& variable : space.Variables) {
            std::string key = space.Namespace + "." + variable.Variable;
            int value = 0;
            if (variable.Type == "Integer") {
                auto number = engine::number::parseInt(variable.Value);
                if (!number)
                    throw FlowContentError("variable " + key + " has no integer value: " + variable.Value);
                value = *number;
            } else if (variable.Type == "Boolean") {
                auto flag = engine::number::parseBool(variable.Value);
                if (!flag)
                    throw FlowContentError("variable " + key + " has no boolean value: " + variable.Value);
                value = *flag ? 1 : 0;
            } else {
                // The variable is still added, with the value 0, so conditions and instructions
                // can name it.
                engine::log::error("UNEXPECTED VARIABLE TYPE " + variable.Type + " of " + key);
            }
            if (!table.emplace(key, value).second)
                throw FlowContentError("variable " + key + " is declared twice");
        }
    }
    variables_ = std::move(table);
    namesChanged();
    // Needs the table in place, since it returns at once without one. The balances replace
    // whatever the content declares for the three currencies.
    SetPremiumVars(currencies);
}

void AJFlowPlayer::SetPremiumVars(const SafeCurrenciesData& currencies) {
    if (!variables_) return;
    // Written at every snapshot load: the three are found once per table, whose entries stay
    // where they are (names are added, never taken out).
    if (!rubyValue_) {
        // Indexing adds a currency the content did not declare, with the value 0. A grown table is
        // how that is noticed, and then the names' stamp has to move as well.
        const size_t names = variables_->size();
        keysValue_ = &(*variables_)["Currency.Keys"];
        premiumValue_ = &(*variables_)["Currency.Premium"];
        rubyValue_ = &(*variables_)["Currency.Ruby"];
        if (variables_->size() != names) namesChanged();
    }
    // Compared before the writes below, so loading a snapshot with the same balances leaves the
    // variables' stamp alone.
    if (*keysValue_ != currencies.Tickets || *premiumValue_ != currencies.Hearts || *rubyValue_ != currencies.Ruby)
        variablesChanged();
    *keysValue_ = currencies.Tickets;
    *premiumValue_ = currencies.Hearts;
    *rubyValue_ = currencies.Ruby;
}

void AJFlowPlayer::LoadChapterObjects() {
    // A current object stays current as one of an earlier table: its successors stay as they
    // were, and places in the old table mean nothing in the new one.
    if (at_ != NotInTable) outside_ = table_->at(at_);
    // From here the current object is known by pointer. This and the copy of its successors must
    // happen before table_ is replaced, because both read the old table.
    at_ = NotInTable;
    if (branchesOf_ != NotInTable) ownBranches_ = table_->branches(branchesOf_);
    branchesOf_ = NotInTable;
    // Keeps one entry for each successor, all marked as having no place, so successor() hands out
    // the old objects themselves.
    ownBranchAt_.assign(ownBranches_.size(), NotInTable);
    // A handler running in this walk may hold a reference into the old table, so the table lives
    // until the walk ends.
    if (walking_) replacedInWalk_.push_back(table_);
    // If the content is absent or fails to load, the player is left with an empty table, not with
    // the previous chapter's objects.
    table_ = emptyTable();
    objects_.reset();
    if (!services_.BundlesC) throw FlowContentError("no book content to load the chapter from");
    table_ = FlowTable::Of(services_.BundlesC->GetChapterFlowJSONFile(), services_.BundlesC->GetBaseJSONFile());
}

const std::map<std::string, AJObjRef>& AJFlowPlayer::ObjectsList() const {
    // Built on the first call and kept until the next LoadChapterObjects, which also ends the life
    // of the returned reference. When two objects share an id, the first one in the table is kept.
    if (!objects_) {
        objects_.emplace();
        for (const AJObjRef& object : table_->objects())
            objects_->emplace(object->Properties.Id, object);
    }
    return *objects_;
}

uint32_t AJFlowPlayer::placeOf(std::string_view id) const {
    const uint32_t at = table_->find(id);
    if (at == NotInTable) throw FlowLookupError("no flow object with id " + std::string(id));
    return at;
}

const AJObjRef& AJFlowPlayer::find(std::string_view id) const {
    return table_->at(placeOf(id));
}

AJFlowPlayer::Step AJFlowPlayer::stepTo(std::string_view id) const {
    return {nullptr, placeOf(id)};
}

const AJObjRef& AJFlowPlayer::GetObjectByID(std::string_view id) const {
    return find(id);
}

AJObjRef AJFlowPlayer::JumpTarget(const AJObj& jump) const {
    // For the current object the link was resolved with the table, so its place is read without a
    // search by id. Another jump, or one from an earlier table, is looked up by its target's id.
    if (at_ != NotInTable && table_->at(at_).get() == &jump)
        return table_->at(stepAt(table_->links(at_).jump, jump.Properties.Target).at);
    return find(jump.Properties.Target);
}

void AJFlowPlayer::Load(std::string_view id, uint32_t place) {
    // The caller's place is only a hint: it is used when the table holds this id there, otherwise
    // the id is searched for.
    const uint32_t at = table_->holds(place, id) ? place : table_->find(id);
    if (at == NotInTable) {
        std::string message = "no flow object with id " + std::string(id);
        LoadBookException record;
        record.BookID = host_ ? host_->GetBookID() : std::string();
        record.ChapterN = host_ ? host_->GetCurrentChapterN() : 0;
        record.Type = LoadBookExceptionTypeE::NoAObjectInBundle;
        record.Message = message;
        // The solver gets the record before the exception leaves, since nothing after the throw
        // runs here.
        if (services_.LoadSolver) services_.LoadSolver->Activate(record.BookID, record);
        throw FlowLookupError(message);
    }
    // Object and place are both kept, because a queued move may be made after the table was
    // replaced; perform() compares the two to find out.
    request(Move{Move::Kind::Reach, 0, {table_->at(at), at}});
}

AJFlowPlayer::Step AJFlowPlayer::stepAt(uint32_t place, std::string_view id) const {
    // The id serves the error message alone; the place has already been worked out.
    if (place == Unresolved) throw FlowLookupError("no flow object with id " + std::string(id));
    return {nullptr, place};
}

void AJFlowPlayer::SetCurrentObjBranches(std::vector<AJObjRef> branches) {
    // Switches successor() from the table's links to the list given here. Jumps and conditions
    // don't use that list and go on following their own pins.
    branchesOf_ = NotInTable;
    ownBranchAt_.clear();
    for (const AJObjRef& branch : branches) {
        const uint32_t at = branch ? table_->find(branch->Properties.Id) : NotInTable;
        // A place is recorded only if the table holds this very object, not merely one with the
        // same id. A null branch gets an entry too, so both lists keep the same indexes.
        ownBranchAt_.push_back(at != NotInTable && table_->at(at) == branch ? at : NotInTable);
    }
    ownBranches_ = std::move(branches);
}

AJFlowPlayer::Step AJFlowPlayer::successor(int index) const {
    const AJType type = at_ == NotInTable ? outside_->EType : table_->links(at_).type;
    if (type == AJType::Jump) {
        // A jump has a single way out, so the index is ignored.
        const std::string_view target = CurrentObj()->Properties.Target;
        return at_ == NotInTable ? stepTo(target) : stepAt(table_->links(at_).jump, target);
    }
    if (type == AJType::Condition) {
        const AJObjProps& props = CurrentObj()->Properties;
        if (index < 0 || static_cast<size_t>(index) >= props.OutputPins.size() ||
            props.OutputPins[index].Connections.empty())
            throw FlowLookupError("condition " + std::string(props.Id) + " has no output " +
                                  std::to_string(index));
        // For a condition the index picks an output pin, and the first connection of that pin is
        // followed. For other objects it picks a connection of one pin, or an entry of the own
        // list.
        const std::string_view target = props.OutputPins[index].Connections[0].Target;
        if (at_ == NotInTable) return stepTo(target);
        return stepAt(table_->place(table_->links(at_).outputs + static_cast<uint32_t>(index)), target);
    }
    const auto i = static_cast<uint32_t>(index);
    if (branchesOf_ != NotInTable) {
        const FlowTable::Links& links = table_->links(branchesOf_);
        if (index < 0 || i >= links.branchCount)
            throw FlowLookupError("object " + std::string(CurrentObj()->Properties.Id) +
                                  " has no successor " + std::to_string(index));
        return {nullptr, table_->place(links.branches + i)};
    }
    if (index < 0 || i >= ownBranches_.size())
        throw FlowLookupError("object " + std::string(CurrentObj()->Properties.Id) + " has no successor " +
                              std::to_string(index));
    // The place is preferred where there is one, as the type and links can then be read from the
    // table. Otherwise the object itself is the step.
    if (ownBranchAt_[i] != NotInTable) return {nullptr, ownBranchAt_[i]};
    return {ownBranches_[i], NotInTable};
}

void AJFlowPlayer::Play(int index) {
    if (!CurrentObj()) return;
    // Outside a walk a bad index is the caller's error at once; inside one the move is
    // checked when it is made.
    if (!walking_) (void)successor(index);
    request(Move{Move::Kind::Play, index, nullptr});
}

void AJFlowPlayer::ReplayCurrentObj() {
    // A replay skips the check for leaving a parent, takes the successors afresh from the object's
    // pins and runs the handlers again. A list given to SetCurrentObjBranches is lost by it.
    if (CurrentObj()) request(Move{Move::Kind::Replay, 0, nullptr});
}

void AJFlowPlayer::ClearCurrentObj() {
    // Inside a walk this also voids queued Play and Replay moves, which do nothing without a
    // current object; a queued Load is still carried out.
    outside_.reset();
    at_ = NotInTable;
    branchesOf_ = NotInTable;
    ownBranches_.clear();
    ownBranchAt_.clear();
}

void AJFlowPlayer::WhenSettled(std::function<void()> then) {
    if (!then) return;
    if (walking_)
        whenSettled_.push_back(std::move(then));
    else
        then();
}

void AJFlowPlayer::request(Move move) {
    // A move asked for by a handler waits until the current step is finished. A long chain of
    // objects is thus a loop in walk() and not a recursion, and no step sees the state change
    // halfway through.
    if (walking_)
        asked_.push_back(std::move(move));
    else
        walk(std::move(move));
}

void AJFlowPlayer::perform(const Move& move) {
    switch (move.kind) {
    case Move::Kind::Play:
        if (CurrentObj()) setCurrentObj(successor(move.index), true);
        break;
    case Move::Kind::Replay:
        // The outside object is copied, not moved: if looking up its successors throws, the player
        // must still have it.
        if (CurrentObj()) setCurrentObj({at_ == NotInTable ? outside_ : nullptr, at_}, false);
        break;
    case Move::Kind::Reach: {
        // The table may have been reloaded since the move was asked for.
        Step target = move.target;
        // A place that no longer holds the same object belongs to an earlier table. The object is
        // then entered as one from outside, with its successors searched for in the present table.
        if (target.at >= table_->size() || table_->at(target.at) != target.object) target.at = NotInTable;
        setCurrentObj(std::move(target), true);
        break;
    }
    }
}

void AJFlowPlayer::walk(Move first) {
    struct Walking {
        AJFlowPlayer& player;
        // The flag is cleared by the destructor, so a walk that ends in an exception doesn't leave
        // later requests queued with nobody to make them.
        explicit Walking(AJFlowPlayer& p) : player(p) { player.walking_ = true; }
        ~Walking() {
            player.walking_ = false;
            player.asked_.clear();
            player.whenSettled_.clear(); // empty unless the walk failed
            player.replacedInWalk_.clear();
        }
    };
    // The next move at the back; the buffer is the player's own, taken for this walk, so a
    // walk allocates nothing (a walk started from a settled callback takes an empty one).
    std::vector<Move> pending = std::move(pendingBuffer_);
    pending.clear();
    pending.push_back(std::move(first));
    std::vector<std::function<void()>> settled;
    {
        Walking walking(*this);
        recentCount_ = 0;
        size_t passed = 0;
        while (!pending.empty()) {
            Move move = std::move(pending.back());
            pending.pop_back();
            asked_.clear();
            // Copying ids costs time, so they are recorded only for the last steps before the
            // limit, which are the ones the error message can use.
            keepRecent_ = passed + RecentKept >= MaxObjectsWithoutPause;
            perform(move);
            // A step whose handlers ask for no move counts as a pause. Moves still pending are
            // made all the same, with the count starting again from 0.
            if (asked_.empty()) {
                passed = 0; // paused: the reader is shown something and the walk waits
                continue;
            }
            // Without this limit a cycle of jumps or conditions that never reaches a pause would
            // keep the loop running forever.
            if (++passed >= MaxObjectsWithoutPause) {
                const std::string message = "the flow passed " + std::to_string(passed) +
                                            " objects without a line or a choice, looping through " +
                                            loopDescription();
                engine::log::error(message);
                if (host_) host_->OnFlowContentError(message);
                throw FlowContentError(message);
            }
            // Reversed because the next move is taken from the back. If a handler asks for A and
            // then B, A is made first, followed by the moves A leads to, and then B, as if the
            // calls had been nested.
            for (auto it = asked_.rbegin(); it != asked_.rend(); ++it)
                pending.push_back(std::move(*it));
        }
        // Taken out before the destructor clears the list. The callbacks run further down, when
        // walking_ is false again, so a move they ask for starts a walk of its own.
        settled.swap(whenSettled_);
    }
    pendingBuffer_ = std::move(pending);
    for (auto& then : settled)
        then();
}

std::string AJFlowPlayer::loopDescription() const {
    const size_t count = std::min(recentCount_, RecentKept);
    if (count == 0) return "nothing";
    // Oldest first; the loop is what follows the previous visit of the last object.
    auto at = [&](size_t i) -> const std::string& {
        // The buffer is a ring: the oldest id kept is number recentCount_ - count, and the
        // remainder gives its slot.
        return recentIds_[(recentCount_ - count + i) % RecentKept];
    };
    const std::string& last = at(count - 1);
    size_t from = 0;
    for (size_t i = count - 1; i-- > 0;)
        if (at(i) == last) {
            // With A, B, C, B, C kept, the last id is C and its previous visit is at 2, so the
            // text starts at 3 and reads "B, C". If the last id occurs once, everything kept is
            // listed.
            from = i + 1;
            break;
        }
    std::string text;
    for (size_t i = from; i < count; ++i)
        text += (text.empty() ? "" : ", ") + at(i);
    return text;
}

AJType AJFlowPlayer::typeOf(const Step& step) const {
    // Taken from the table's links where possible, without touching the object.
    return step.at == NotInTable ? step.object->EType : table_->links(step.at).type;
}

bool AJFlowPlayer::isCurrentParent(const Step& step) const {
    if (at_ != NotInTable && step.at != NotInTable) {
        // An unresolved parent is no place of the table; only "no parent" is left to the ids,
        // where an object with an empty id would match.
        const uint32_t parent = table_->links(at_).parent;
        if (parent != NotInTable) return parent == step.at;
    }
    return CurrentObj()->Properties.Parent == objectOf(step).Properties.Id;
}

void AJFlowPlayer::setCurrentObj(Step next, bool checkLeaving) {
    if (CurrentObj() && checkLeaving) {
        const AJType type = typeOf(next);
        // Reaching the object that contains the current one means its content has ended. Reaching
        // any other container enters it.
        if ((type == AJType::Dialogue || type == AJType::FlowFragment) && isCurrentParent(next)) {
            if (type == AJType::Dialogue) {
                // Leaving a subchapter: on to whatever follows the Dialogue.
                const AJObj& object = objectOf(next);
                const auto& pins = object.Properties.OutputPins;
                if (next.at == NotInTable ? pins.empty() || pins[0].Connections.empty()
                                          : table_->links(next.at).exit == NotInTable)
                    throw FlowLookupError("subchapter " + std::string(object.Properties.Id) +
                                          " leads nowhere");
                const uint32_t exit = next.at == NotInTable ? NotInTable : table_->links(next.at).exit;
                // From here next is what follows the Dialogue. If that is a FlowFragment, the test
                // below ends the chapter, whether or not it is the current object's parent.
                next = exit == NotInTable
                           ? stepTo(pins[0].Connections[0].Target)
                           : stepAt(exit, exit == Unresolved ? pins[0].Connections[0].Target : "");
            }
            if (typeOf(next) == AJType::FlowFragment) {
                if (host_) host_->EndCurrentChapter();
                // The current object stays as it was and no handler is called, so the host alone
                // decides what follows the chapter.
                return;
            }
        }
    }
    // Successors are looked up before anything changes, so a broken link leaves the player
    // where it was and runs no callback.
    nextBranches_.clear();
    nextBranchAt_.clear();
    if (next.at != NotInTable) {
        // The table already knows whether a successor is missing, so the pins are read only to
        // name the broken id in the error.
        if (table_->brokenBranches(next.at)) {
            const AJObj& object = objectOf(next);
            const auto& pins =
                IsContainer(object.EType) ? object.Properties.InputPins : object.Properties.OutputPins;
            const FlowTable::Links& links = table_->links(next.at);
            for (uint32_t i = 0; i < links.branchCount; ++i)
                if (table_->place(links.branches + i) == Unresolved)
                    throw FlowLookupError("no flow object with id " + std::string(pins[0].Connections[i].Target));
        }
        table_->prefetchSuccessors(next.at);
    } else {
        const AJObj& object = *next.object;
        const auto& pins =
            IsContainer(object.EType) ? object.Properties.InputPins : object.Properties.OutputPins;
        if (!pins.empty())
            for (const AJConnection& connection : pins[0].Connections) {
                // Throws on an unknown target while the player is still unchanged, which is why
                // the results are gathered in the next lists first.
                const uint32_t branch = placeOf(connection.Target);
                nextBranches_.push_back(table_->at(branch));
                nextBranchAt_.push_back(branch);
            }
    }
    at_ = next.at;
    outside_ = at_ == NotInTable ? std::move(next.object) : nullptr;
    // For an object of the table the successors are read from its links and the own list is empty.
    // For one from outside this is NotInTable, and the lists swapped in below are used.
    branchesOf_ = next.at;
    ownBranches_.swap(nextBranches_);
    ownBranchAt_.swap(nextBranchAt_);
    if (walking_ && keepRecent_) recentIds_[recentCount_++ % RecentKept] = CurrentObj()->Properties.Id;
    // The state is complete before the first handler runs, and the successors are announced before
    // the pause, so a pause handler can already choose among them.
    if (onEntered_) onEntered_(*CurrentObj());
    if (onBranchesUpdated_) onBranchesUpdated_(CurrentObjBranches());
    if (onPaused_) {
        // The handler may clear the player: an object of the table stays in it (kept to the
        // walk's end if the table is replaced), one from outside is held here.
        if (at_ != NotInTable) {
            onPaused_(table_->at(at_));
        } else {
            AJObjRef reached = outside_;
            onPaused_(reached);
        }
    }
}

void AJFlowPlayer::UpdateBookVariables(const std::map<std::string, int>* variables,
                                       const SafeCurrenciesData& currencies, uint64_t namesVersion) {
    // Equal stamps mean equal names in equal order, so values can be copied side by side without
    // comparing a string. The size is checked as well, because both iterators advance together.
    if (variables && variables_ && namesVersion != 0 && namesVersion == namesVersion_ &&
        variables->size() == variables_->size()) {
        // Copied from this table with the names it has now: the same names in the same order.
        bool changed = false;
        auto from = variables->begin();
        for (auto to = variables_->begin(); to != variables_->end(); ++to, ++from) {
            changed |= to->second != from->second;
            to->second = from->second;
        }
        if (changed) variablesChanged();
    } else if (variables && variables_) {
        // Both tables are ordered by name: one pass over the two finds every shared name.
        auto to = variables_->begin();
        auto from = variables->begin();
        while (to != variables_->end() && from != variables->end()) {
            // With A and C here and B and C in the saved table, A is passed over and keeps its
            // value, B is skipped because this table lacks it, and C is copied. No name is ever
            // added.
            const int order = to->first.compare(from->first);
            if (order < 0) {
                ++to;
            } else if (order > 0) {
                ++from;
            } else {
                if (to->second != from->second) variablesChanged();
                (to++)->second = (from++)->second;
            }
        }
    }
    // Comes last so that the currencies passed in win over the amounts saved among the variables.
    SetPremiumVars(currencies);
}

std::array<int, 2> AJFlowPlayer::GetPremiumVars() const {
    // The result is keys first, then premium. Before a table exists the pointers are null, and the
    // lookup by name gives 0 for both.
    if (keysValue_ && premiumValue_) return {*keysValue_, *premiumValue_};
    static const std::string keys = "Currency.Keys", premium = "Currency.Premium";
    return {GetVariableValueByName(keys), GetVariableValueByName(premium)};
}

int AJFlowPlayer::GetVariableValueByName(const std::string& name) const {
    if (!variables_) return 0;
    // A missing name reads as 0, the same rule CheckArticyCondition follows; IsGlobalVariableExist
    // tells a missing name from a stored 0.
    auto it = variables_->find(name);
    return it == variables_->end() ? 0 : it->second;
}

bool AJFlowPlayer::IsGlobalVariableExist(const std::string& name) const {
    return variables_ && variables_->contains(name);
}

const StoryVariables& AJFlowPlayer::GetBookVariables() const {
    // The reference is to the live table, so later instructions show through it, and Init ends its
    // life.
    return variables_ ? *variables_ : emptyVariables();
}

std::optional<std::string> AJFlowPlayer::GetCurrentObjectId() const {
    if (!CurrentObj()) return std::nullopt;
    return std::string(CurrentObj()->Properties.Id);
}

std::string AJFlowPlayer::GetCurrentObjectTechId() const {
    // Unlike GetCurrentObjectId, which answers with nothing, this treats a missing current object
    // as an error.
    if (!CurrentObj()) throw FlowLookupError("no current flow object");
    return std::string(CurrentObj()->Properties.TechnicalName);
}

FlowText AJFlowPlayer::GetSpeakerDisplayName(std::string_view id) const {
    return find(id)->Properties.DisplayName;
}

FlowText AJFlowPlayer::GetLoactionDisplayName(std::string_view id) const {
    return find(id)->Properties.DisplayName;
}

AJType AJFlowPlayer::GetETypeByID(std::string_view id) const {
    return find(id)->EType;
}

int AJFlowPlayer::CorrectPremiumValueIfClickRewardButtonInChoise(int value, bool clear) {
    if (!host_) return value;
    if (host_->IsRewardButtonMarked()) {
        double corrected =
            std::floor(static_cast<double>(host_->GetCostRewardButtonChoise() * static_cast<float>(value)));
        // Clamped before the conversion, since casting a double too large for the integer type is
        // undefined. The floor rounds down, so a product of 2.5 gives 2 and -2.5 gives -3.
        value = ClampToInt32(static_cast<int64_t>(std::clamp(corrected, -2147483648.0, 2147483647.0)));
    }
    // With clear set the mark is used up by this call; without it the corrected value can be asked
    // for and the mark stays for the real change.
    if (clear) host_->ClearRewardButtonMark();
    return value;
}

bool AJFlowPlayer::ApplyInstruction(AInstruction& instruction) {
    if (instruction.BadParse || !variables_) return false;
    const std::string& name = instruction.Variable;
    if (storytext::contains(name, "Currency.Premium")) {
        // Hearts are the player's balance: the economy changes it and writes it back.
        if (instruction.ActionType == DInstuctionAction::Equal ||
            instruction.ActionType == DInstuctionAction::Divide) {
            engine::log::error("premium currency can only be spent or credited, not set or divided: " + name);
            return false;
        }
        int amount = CorrectPremiumValueIfClickRewardButtonInChoise(instruction.Value, true);
        // Written back so the caller sees the amount after the reward correction, not the one in
        // the script.
        instruction.Value = amount;
        // Widened before the negation, because the smallest int has no positive counterpart in 32
        // bits.
        const int64_t change = instruction.ActionType == DInstuctionAction::Minus ? -int64_t(amount) : amount;
        if (services_.Economy &&
            !services_.Economy->UseCurrencies(EShopSection::Hearts, ClampToInt32(change))) {
            // Nothing was spent, so nothing is shown as spent.
            engine::log::warning("premium change " + std::to_string(change) + " refused: " + name);
            return false;
        }
        return true;
    }

    // Worked out in 64 bits and clamped afterwards, so 2147483647 plus 1 stays at 2147483647
    // instead of overflowing.
    int64_t current = GetVariableValueByName(name);
    int64_t x = instruction.Value;
    int64_t result = x;
    switch (instruction.ActionType) {
    case DInstuctionAction::Minus:
        result = current - x;
        break;
    case DInstuctionAction::Plus:
        result = current + x;
        break;
    case DInstuctionAction::Divide: {
        auto quotient = engine::number::ceilDivide(static_cast<float>(current), static_cast<float>(x));
        engine::log::info("divide " + std::to_string(current) + " to " + std::to_string(x));
        // Without a quotient the statement fails and the variable keeps its value.
        if (!quotient) return false;
        result = *quotient;
        engine::log::info("result " + std::to_string(result));
        break;
    }
    case DInstuctionAction::Equal:
        result = x;
        break;
    }
    int value = ClampToInt32(result);

    if (host_) {
        // The indicator's variable is held between 0 and its limit: with a limit of 100, -5 is
        // stored as 0 and 120 as 100.
        if (auto karma = host_->GetKarmaIndicator(); karma && karma->Variable == name)
            value = std::min(std::max(value, 0), karma->TopLimit);
    }
    if (storytext::contains(name, "Currency.") && value < 0) {
        // Sent before the value is set to 0, so the event carries the negative amount the script
        // produced.
        if (services_.Analytics)
            services_.Analytics->SendNegativeVariableEvent(
                host_ ? host_->GetBookID() : std::string(),
                host_ ? host_->GetCurrentChapterVersion() : std::string(), name, value,
                CurrentObj() ? std::string(CurrentObj()->Properties.TechnicalName) : std::string());
        value = 0;
    }
    const size_t names = variables_->size();
    // Indexing adds a missing name, which moves both stamps. For a known name the old value is
    // compared before it is overwritten, so storing the same value again moves neither.
    int& stored = (*variables_)[name];
    if (variables_->size() != names)
        namesChanged();
    else if (stored != value)
        variablesChanged();
    stored = value;
    return true;
}
