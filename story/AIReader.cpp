#include "story/AIReader.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "story/BookController.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

void AIReader::ChoicePoint::PlayNextChoice(BookController& bc) const {
    bc.AIReaderLoadSnapshot(Snapshot);
}

void AIReader::awake() {
    instance = this;
    read_.Clear();
}

AIReader::~AIReader() {
    if (instance == this) instance = nullptr;
}

void AIReader::onDestroy() {
    if (instance == this) instance = nullptr;
}

BookController* AIReader::BC() const {
    if (BookController* bc = bookController.get()) return bc;
    return engine().findComponent<BookController>();
}

void AIReader::StartReading() {
    if (!Working) return;
    engine::log::info("!AIR StartReading");
    pendingPick_.reset();
    Stack.clear();
    PassedChoices.clear();
    read_.Clear();
    CurrentChoicePoint.reset();
    Timer = 1;
}

bool AIReader::HasDFBeenShown(const AJObjRef& fragment, const std::shared_ptr<const FlowTable>& loaded,
                              uint32_t place) {
    if (!Working) return true;
    engine::log::info("!AIR DFCheckHandler");
    const std::shared_ptr<const FlowTable>& table = loaded ? loaded : read_.Table();
    if (table && place == FlowTable::NotInTable) {
        // An object of an earlier table may be a record the loaded one shares.
        const uint32_t found = table->find(fragment->Properties.Id);
        if (found != FlowTable::NotInTable && table->at(found) == fragment) place = found;
    }
    const bool byPlace = FlowObjectMarks::SitsAt(table, place, fragment);
    if (read_.Mark(fragment, table, place)) {
        // Every fragment read since the start is in the report already.
        Timer = 0;
        return true;
    }
    if (FragmentsReached.empty() && !reachedElsewhere_) reachedIn_ = byPlace ? table : nullptr;
    if (!byPlace || table != reachedIn_) reachedElsewhere_ = true;
    FragmentsReached.push_back(fragment);
    return false;
}

ReachedFragments AIReader::TakeFragmentsReached() {
    std::vector<AJObjRef> fragments = std::exchange(FragmentsReached, {});
    if (std::exchange(reachedElsewhere_, false)) {
        std::unordered_set<std::string_view> ids;
        std::erase_if(fragments, [&](const AJObjRef& fragment) { return !ids.insert(fragment->Properties.Id).second; });
    }
    reachedIn_.reset();
    return ReachedFragments(std::move(fragments));
}

void AIReader::DFHasBeenShownHandler() {
    if (!Working) return;
    engine::log::info("!AIR DFHasBeenShownHandler");
    Timer = ViewerMode ? 0.5f : 0.03f;
}

void AIReader::takeNextChoice(const ChoicePoint& point) {
    BookController* bc = BC();
    if (!bc) return;
    const std::string output = std::to_string(point.NextChoice);
    std::string& taken = BranchesTaken.emplace_back();
    taken.reserve(point.RootAID.size() + 1 + output.size());
    taken.append(point.RootAID).append(1, '#').append(output);
    if (point.Simple && hand)
        pendingPick_ = point.NextChoice; // made on the screen by the next frames
    else if (point.Simple)
        bc->ChooseChoiceEntryHandler(point.NextChoice, false);
    else
        bc->FlowPlayer.Play(point.NextChoice);
}

void AIReader::ChoiceHasBeenShownHandler(bool simple, std::string_view rootId, const StorySnapshot& snapshot,
                                         int count) {
    if (!Working) return;
    Timer = 0;
    engine::log::info("!AIR ChoiceHasBeenShownHandler");
    if (PassedChoices.count(rootId)) {
        EndChapterOrFinishJumpHandler();
        return;
    }
    // The delay runs its action once, so the point moves on from the capture. A point being
    // tried comes back after its own snapshot: that needs no copy of the snapshot.
    std::optional<StorySnapshot> captured;
    if (!isCurrent(rootId)) captured = snapshot;
    delay(ViewerMode ? 1.0 : 0.03, [this, rootId = std::string(rootId), count, simple,
                                    captured = std::move(captured)]() mutable {
        if (isCurrent(rootId)) {
            takeNextChoice(Stack[*CurrentChoicePoint]);
            return;
        }
        BookController* bc = BC();
        if (!captured && !bc) return;
        Stack.push_back(ChoicePoint{std::move(rootId),
                                    captured ? std::move(*captured) : bc->LastPointSnapshotOrEmpty(), 0,
                                    count, simple});
        CurrentChoicePoint = Stack.size() - 1;
        if (bc) Stack.back().PlayNextChoice(*bc);
    });
}

void AIReader::EndChapterOrFinishJumpHandler() {
    if (!Working) return;
    Timer = 0;
    while (!Stack.empty() && Stack.back().ChoicesCount <= Stack.back().NextChoice + 1) {
        ChoicePoint& passed = Stack.back();
        PassedChoices.insert(std::move(passed.RootAID));
        Stack.pop_back();
    }
    if (!Stack.empty()) {
        Stack.back().NextChoice += 1;
        CurrentChoicePoint = Stack.size() - 1;
        if (BookController* bc = BC()) Stack.back().PlayNextChoice(*bc);
        return;
    }
    engine::log::info("!AIR Chapter is finished");
    ++ChaptersFinished;
    CurrentChoicePoint.reset();
    if (BookController* bc = BC()) {
        bc->DropWardrobe(); // one shown at the last branch goes with the chapter
        bc->IncCurrentChapter();
        // Through a screen the end page stays up over the open book: the hand leaves it by
        // its buttons, as a player does.
        if (!hand) bc->CloseBook(true);
    }
}

void AIReader::update() {
    if (!Working) return;
    if (pendingPick_) {
        if (hand && !hand->Pick(*pendingPick_)) return;
        if (!hand)
            if (BookController* bc = BC()) bc->ChooseChoiceEntryHandler(*pendingPick_, false);
        pendingPick_.reset();
        return;
    }
    if (Timer <= 0) return;
    Timer -= static_cast<float>(engine().time().deltaTime());
    if (Timer > 0) return;
    Timer = 0;
    BookController* bc = BC();
    if (!bc) return;
    engine::log::info("!AIR CONTINUE");
    if (!hand) {
        bc->Continue();
        return;
    }
    // Not taken yet: the tap is tried again in the next frame.
    if (!hand->Tap()) Timer = kRetryAfter;
}
