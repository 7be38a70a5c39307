/*
 * Takes the reading session's requests, logs them while recording is on, and updates its flags and
 * calls back in either case. Init comes first, because the end page works with the controller and
 * book id stored there. Fragments and choices are reported to AIReader::instance inside the same
 * call that shows them, after they are logged. ShowEndChapterWindow passes on to fillEndPage,
 * which changes the book's record through DC and then finishes the chapter.
 */
#include "story/HeadlessBookScreen.h"

#include "foundation/SaveLoadSystem.h"
#include "story/AIReader.h"
#include "story/BookController.h"
#include "story/FullBookInfo.h"

// The controller is borrowed, not owned, and must outlive its use here. Logs from an earlier book
// stay, so one screen used for two books holds the calls of both.
void HeadlessBookScreen::Init(const std::string& bookId, BookController* dc) {
    bookId_ = bookId;
    DC = dc;
    shown = true;
    if (recording) calls.push_back("Init:" + bookId);
}

void HeadlessBookScreen::Show() {
    shown = true;
    if (recording) calls.push_back("Show");
}

void HeadlessBookScreen::Hide() {
    shown = false;
    if (recording) calls.push_back("Hide");
}

void HeadlessBookScreen::ClearDialogEntries() {
    if (recording) calls.push_back("ClearDialogEntries");
}

void HeadlessBookScreen::SetCurrenciesValue(const std::vector<std::string>& currencyList) {
    // Replaced, not appended: only the latest list is held, and the request leaves no entry in
    // calls.
    if (recording) currencyValues = currencyList;
}

void HeadlessBookScreen::ShowDialogueFragment(const std::string& name, const AJMetaCharacterData& character,
                                              EChEmotion emotion, const std::string& text, bool choice) {
    if (recording) {
        calls.push_back("ShowDialogueFragment:" + text);
        fragments.push_back({name, character.AID, emotion, text});
    }
    // A fragment shown as part of a choice is not reported here; BuildDialogEntries reports the
    // choice. Reporting after the log entry keeps the order right if the handler causes further
    // calls on this screen.
    if (!choice && AIReader::instance) AIReader::instance->DFHasBeenShownHandler();
}

void HeadlessBookScreen::ShowNotification(const std::string& text) {
    if (recording) {
        calls.push_back("ShowNotification:" + text);
        notifications.push_back(text);
    }
}

void HeadlessBookScreen::UpdateTimer(int seconds) {
    // Goes into timers alone, so count("UpdateTimer") stays 0.
    if (recording) timers.push_back(seconds);
}

void HeadlessBookScreen::BuildDialogEntries(const DialogChoice& choice) {
    if (recording) {
        calls.push_back("BuildDialogEntries:" + choice.RootTechID);
        choices.push_back(choice);
    }
    // The controller is needed for the snapshot, so without DC the choice is logged but not
    // reported.
    if (AIReader::instance && DC)
        AIReader::instance->ChoiceHasBeenShownHandler(true, choice.RootTechID, DC->LastPointSnapshotOrEmpty(),
                                                      static_cast<int>(choice.Entries.size()));
}

void HeadlessBookScreen::ChangleLocation(const std::string& locationAid, bool /*intro*/) {
    if (recording) {
        calls.push_back("ChangleLocation:" + locationAid);
        locations.push_back(locationAid);
    }
}

void HeadlessBookScreen::ShowConsequencesBlock() {
    if (recording) calls.push_back("ShowConsequencesBlock");
    consequencesShown = true;
}

void HeadlessBookScreen::HideConsequencesBlock() {
    if (recording) calls.push_back("HideConsequencesBlock");
    consequencesShown = false;
}

void HeadlessBookScreen::ShowIncreaseResourcesBlock(int resourceIndex, int value) {
    if (recording) {
        // Both numbers share one argument: index 1 with value 5 is logged as
        // "ShowIncreaseResourcesBlock:1,5".
        calls.push_back("ShowIncreaseResourcesBlock:" + std::to_string(resourceIndex) + "," +
                        std::to_string(value));
        plates.push_back({resourceIndex, value});
    }
}

void HeadlessBookScreen::ShowEndChapterWindow(bool isEndBook, bool /*reopen*/) {
    if (recording) {
        calls.push_back(isEndBook ? "ShowEndChapterWindow:book" : "ShowEndChapterWindow:chapter");
        endWindows.push_back(isEndBook);
    }
    // From here on the work does not depend on recording: a screen that logs nothing still has to
    // close the chapter.
    if (DC) DC->StopSoundsAndMusic();
    fillEndPage(isEndBook);
}

void HeadlessBookScreen::fillEndPage(bool isEndBook) {
    if (!DC || !DC->SaveLoad) return;
    SaveLoadSystem& sls = *DC->SaveLoad;
    // A reference into the controller, so the edits below change its record directly.
    BookLoadData& record = DC->GetBookLoadData();
    // Index 1 must exist before it is written. A record {4} grows to {4, 0}, and the next line
    // makes it {4, 4}: the started chapter now counts as finished.
    if (record.StartedAndFinishedChapters.size() < 2) record.StartedAndFinishedChapters.resize(2, 0);
    record.StartedAndFinishedChapters[1] = record.StartedAndFinishedChapters[0];
    if (isEndBook) {
        DC->FinishBook();
    } else {
        // With 3 finished of 5 available the progress becomes Pause; with 5 of 5, or a count of 0,
        // it becomes LastAvailableChapter.
        const int available =
            availableChapters ? availableChapters(bookId_) : FullBookInfo::GetAvailableChapters(bookId_);
        record.readingProgress = record.StartedAndFinishedChapters[1] < available
                                     ? ReadingProgress::Pause
                                     : ReadingProgress::LastAvailableChapter;
    }
    // Stays below both branches, so that the finished count and the progress are already set when
    // the record is written back.
    DC->WriteBackLoadData();
    if (AIReader::instance) AIReader::instance->EndChapterOrFinishJumpHandler();
    // Finishing the chapter saves the whole state once it is complete: a save of the end
    // page's part before it only wrote the same record twice.
    if (isEndBook && sls.Data.Stats) sls.Data.Stats->TotalStoriesCount += 1;
    // Must stay last: it saves, and the story total raised just above has to be part of that save.
    DC->FinishCurrentChapter();
}

void HeadlessBookScreen::SkipChangeLocationWaitingWithDelay() {
    if (recording) calls.push_back("SkipChangeLocationWaitingWithDelay");
}

void HeadlessBookScreen::ShowSubchapterDivider(std::function<void()> action) {
    if (recording) calls.push_back("ShowSubchapterDivider");
    if (dividersRunAtOnce) {
        action();
        return;
    }
    // Holds one action, so a later divider replaces one still waiting. This class does not run it;
    // whoever turned dividersRunAtOnce off has to call it.
    pendingDivider = std::move(action);
}

// Leaves no trace even while recording, so count cannot tell whether it was asked.
void HeadlessBookScreen::UpdateKarmaState() {}

void HeadlessBookScreen::SetNextDFragKarmaNotice() {
    if (recording) calls.push_back("SetNextDFragKarmaNotice");
}

bool HeadlessBookScreen::CheckFinalizationBuildingDialogFrag() {
    // Copied before the reset, so that one request to finalize answers one tap: true first, then
    // false.
    const bool finalized = finalizeNextTap;
    finalizeNextTap = false;
    return finalized;
}

void HeadlessBookScreen::BuildWardrobe(const std::vector<WardrobeEntry>& wardrobe) {
    if (recording) {
        calls.push_back("BuildWardrobe");
        wardrobes.push_back(wardrobe);
    }
}

void HeadlessBookScreen::WardrobeClose() {
    if (recording) calls.push_back("WardrobeClose");
}

void HeadlessBookScreen::InitIntroMode() {
    if (recording) calls.push_back("InitIntroMode");
}

void HeadlessBookScreen::ShowChooseYourLook(ChooseLookModeE mode) {
    // The mode is logged as its enum number, so renumbering ChooseLookModeE changes the recorded
    // text.
    if (recording) calls.push_back("ShowChooseYourLook:" + std::to_string(static_cast<int>(mode)));
}

void HeadlessBookScreen::SetCustmizationChoices(int hair, int clothes, int race, int gender) {
    if (recording)
        calls.push_back("SetCustmizationChoices:" + std::to_string(hair) + "," + std::to_string(clothes) +
                        "," + std::to_string(race) + "," + std::to_string(gender));
}

// Kept as a flag only; the log does not show the change.
void HeadlessBookScreen::SetUnsensoredNextButtonActive(bool active) {
    nextButtonActive = active;
}

void HeadlessBookScreen::SetUnsensoredHideNextPanelActive(bool active) {
    hideNextPanelActive = active;
}

void HeadlessBookScreen::SetResourcePanelActive(bool active) {
    resourcePanelActive = active;
    // Logged under a shorter name than the method's, so count takes "ResourcePanel" here and finds
    // both on and off.
    if (recording) calls.push_back(active ? "ResourcePanel:on" : "ResourcePanel:off");
}

int HeadlessBookScreen::count(const std::string& name) const {
    int n = 0;
    // The colon keeps "Show" from matching "ShowNotification:Hi", while "ShowEndChapterWindow"
    // matches both its book and chapter forms. With recording off there is nothing to count.
    for (const std::string& call : calls)
        n += call == name || call.rfind(name + ":", 0) == 0;
    return n;
}
