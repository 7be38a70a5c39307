// The facade's reading-side reports: chapter progression, level, finished books, tutorial,
// premium choices, the way back into a chapter, left books, recovery, variables and cards.
#include "accounts/AnalyticsC.h"

#include "engine/json/Json.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

#include <algorithm>

namespace {

const char* boolText(bool b) {
    return b ? "True" : "False";
}

// The text becomes the Type parameter of LoadBookSolverEvent. A value outside the three cases
// gives an empty text.
const char* exceptionTypeName(LoadBookExceptionTypeE type) {
    switch (type) {
    case LoadBookExceptionTypeE::NoChapterInABundles:
        return "NoChapterInABundles";
    case LoadBookExceptionTypeE::NoObjectinBundle:
        return "NoObjectinBundle";
    case LoadBookExceptionTypeE::NoAObjectInBundle:
        return "NoAObjectInBundle";
    }
    return "";
}

// The text is used as the event name itself, so renaming one here renames the event the service
// receives.
const char* leftTypeName(EPlayerLeftBookType type) {
    switch (type) {
    case EPlayerLeftBookType::PlayerLeftAppInTheMOC:
        return "PlayerLeftAppInTheMOC";
    case EPlayerLeftBookType::PlayerLeftStoryInTheMOC:
        return "PlayerLeftStoryInTheMOC";
    case EPlayerLeftBookType::PlayerChangedStoryInTheMOC:
        return "PlayerChangedStoryInTheMOC";
    }
    return "";
}

// Gives 0 while there is no save data or it has no statistics.
int totalChaptersCount() {
    SaveLoadData* data = SLS::Data();
    return data && data->Stats ? data->Stats->TotalChaptersCount : 0;
}

} // namespace

// First half of a pair with SendMCSPlayerEnterChapter: besides sending its own event it remembers
// which book and chapter the player should enter next. A second call replaces the remembered pair.
// In debug state nothing is sent or remembered.
void AnalyticsC::SendMCSPlayerContinuedBook(const std::string& bookId, int nextChapterN) {
    if (IsDebugState()) return;
    MCS_BookID = bookId;
    MCS_ChapterN = nextChapterN;
    MCS_WaitForPlayerEnterChapter = true;
    OwnDebug::Log("MCS_PlayerContinuedBook", 0);
    SerializableCustomEventParams params;
    params.AddParam("BookID", bookId);
    params.AddParam("NextChapterN", nextChapterN);
    params.PrintParams();
    sendCustom("MCS_PlayerContinuedBook", params);
}

// Second half of the pair: sends its event only when the chapter entered is the one remembered by
// SendMCSPlayerContinuedBook.
void AnalyticsC::SendMCSPlayerEnterChapter(const std::string& bookId, int chapterN) {
    if (IsDebugState()) return;
    if (MCS_WaitForPlayerEnterChapter && bookId == MCS_BookID && chapterN == MCS_ChapterN) {
        OwnDebug::Log("MCS_PlayerEnterChapter", 0);
        SerializableCustomEventParams params;
        params.AddParam("BookID", bookId);
        params.AddParam("CurChapterN", chapterN);
        params.AddParam("TotalChaptersCount", totalChaptersCount());
        params.PrintParams();
        sendCustom("MCS_PlayerEnterChapter", params);
    }
    // The wait ends on a mismatch too. After continuing to chapter 4, entering chapter 3 sends
    // nothing, and entering chapter 4 later sends nothing either until the player continues a book
    // again.
    MCS_WaitForPlayerEnterChapter = false;
}

void AnalyticsC::SendBookLoadSolverEvent(const LoadBookException& exception) {
    if (IsDebugState()) return;
    SerializableCustomEventParams params;
    params.AddParam("BookID", exception.BookID);
    params.AddParam("ChapterN", exception.ChapterN);
    params.AddParam("ObjectName", exception.ObjectName);
    params.AddParam("Message", exception.Message);
    params.AddParam("Type", exceptionTypeName(exception.Type));
    params.PrintParams();
    sendCustom("LoadBookSolverEvent", params);
}

void AnalyticsC::SendTutorialStep(int step) {
    if (!Active || IsDebugState()) return;
    OwnDebug::Log("SendTutorialStep " + std::to_string(step), 0);
    if (services_.analytics) services_.analytics->TutorialStep(step);
    // Step 100 is the last one: the service gets 100 and then the -2 that FinishTutorial reports.
    if (step == 100) FinishTutorial();
}

void AnalyticsC::BeginTutorial() {
    if (!Active || IsDebugState()) return;
    if (services_.analytics) services_.analytics->TutorialStep(-1);
}

// Debug state holds back only the report; the save system is still told, so the game's own
// progress does not depend on it.
void AnalyticsC::FinishTutorial() {
    if (!Active) return;
    if (!IsDebugState() && services_.analytics) services_.analytics->TutorialStep(-2);
    if (SaveLoadSystem::Instance) SaveLoadSystem::Instance->FinishTutorial();
}

// The save system gets the same FinishTutorial call as for a completed tutorial. Only the number
// sent to the service, 0 instead of -2, shows that it was broken off.
void AnalyticsC::BreakTutorial() {
    if (!Active) return;
    if (!IsDebugState() && services_.analytics) services_.analytics->TutorialStep(0);
    if (SaveLoadSystem::Instance) SaveLoadSystem::Instance->FinishTutorial();
}

// Opens a premium choice and gathers what is known before the player decides; nothing is sent
// until FinishPremiumChoice adds the result. Opening another one first discards the unfinished
// data unsent.
void AnalyticsC::RegisterPremiumChoiceAnalyze(const std::string& _book_uid, const std::string& _book_version,
                                              const std::string& _root_tid,
                                              const std::map<std::string, int>& _currencies,
                                              int /*_cur_chapter*/) {
    if (!Active) return;
    OwnDebug::Log("!!! RegisterPremiumChoiceAnalyze ", 0);
    isPremiumChoiceActive = true;
    // A fresh set is needed because AddParam refuses a key already present: without it the BookID
    // of an unfinished earlier choice would stay.
    ActivePremiumChoiceData = SerializableCustomEventParams();
    ActivePremiumChoiceData.AddParam("BookID", _book_uid);
    ActivePremiumChoiceData.AddParam("BookVersion", Localiz::OptimizeBinVersionToAnalytics(_book_version));
    ActivePremiumChoiceData.AddParam("RootTechID", _root_tid);
    for (const auto& [name, value] : _currencies)
        ActivePremiumChoiceData.AddParam(name, value);
}

bool AnalyticsC::IsWaitingForFinishPremiumChoice() {
    OwnDebug::Log(std::string("!!! IsWaitingForFinishPremiumChoice ") + boolText(isPremiumChoiceActive), 0);
    return isPremiumChoiceActive;
}

// Completes the data begun by RegisterPremiumChoiceAnalyze and sends it. With no choice open it
// only logs and resets, so a second call for the same choice sends nothing.
void AnalyticsC::FinishPremiumChoice(int result) {
    if (!Active) return;
    OwnDebug::Log("!!! FinishPremiumChoice " + std::to_string(result), 0);
    if (isPremiumChoiceActive) {
        ActivePremiumChoiceData.AddParam("PremiumHasChosen", result);
        // Debug state marks the event with an extra parameter here and does not return early,
        // unlike in many of the other reports.
        if (IsDebugState()) ActivePremiumChoiceData.AddParam("DEBUG", "DEBUG");
        ActivePremiumChoiceData.PrintParams();
        sendCustom("MadePremiumChoice", ActivePremiumChoiceData);
    }
    isPremiumChoiceActive = false;
    ActivePremiumChoiceData = SerializableCustomEventParams();
}

// Reports what was earned and spent since the flow in the save was last reset. Each amount appears
// under two names: 30 hearts and 2 tickets earned give currencyPremium 30, currencyKeys 2, HEARTS
// 30 and TICKETS 2. success is left false for the caller to set.
ProgressionParams AnalyticsC::GetProgressionEventParametrs() const {
    BaseResourceFlow flow;
    // Works on a copy, so reading does not reset the totals; FinishChapterPassing does that.
    if (SaveLoadData* data = SLS::Data(); data && data->BaseResourceFlow) flow = *data->BaseResourceFlow;
    ProgressionParams params;
    params.earned = {{currencyPremium, flow.earnedHearts},
                     {currencyKeys, flow.earnedTickets},
                     {"HEARTS", flow.earnedHearts},
                     {"TICKETS", flow.earnedTickets}};
    params.spent = {{currencyPremium, flow.spentHearts},
                    {currencyKeys, flow.spentTickets},
                    {"HEARTS", flow.spentHearts},
                    {"TICKETS", flow.spentTickets}};
    PrintDictionary(params.spent, "spentBaseResource");
    PrintDictionary(params.earned, "earnedBaseResource");
    return params;
}

// Produces two progressions. For the identifier "x" it starts and at once ends "x_begin" with
// empty amounts, then starts "x" with the current flow. "x" stays open until FinishChapterPassing
// is called with the same Identifier.
void AnalyticsC::StartChapterPassing(ChapterAnalyticsData data) {
    if (!Active) return;
    OwnDebug::LogColor("!!! StartChapterPassing " + engine::json::write(data), OwnDebug::yellow);
    ProgressionParams begin;
    StartProgressionEvent(data.Identifier + "_begin", begin);
    // Set after the start, because the marker progression has to end as a success.
    begin.success = true;
    EndProgressionEvent(data.Identifier + "_begin", begin);
    StartProgressionEvent(data.Identifier, GetProgressionEventParametrs());
}

// Ends the progression opened by StartChapterPassing. The resource flow is reset whether or not
// the chapter was completed; the level and the chapter counter move only on completion.
void AnalyticsC::FinishChapterPassing(ChapterAnalyticsData data, bool completed) {
    if (!Active) return;
    OwnDebug::LogColor(std::string("!!! FinishChapterPassing ") + boolText(completed) +
                           engine::json::write(data),
                       OwnDebug::yellow);
    // Must be read before the flow is reset below, or the chapter's earnings and spending would be
    // lost from the event.
    ProgressionParams params = GetProgressionEventParametrs();
    params.success = completed;
    EndProgressionEvent(data.Identifier, params);
    if (SaveLoadData* save = SLS::Data()) save->BaseResourceFlow = ::BaseResourceFlow();
    if (!completed) return;
    SetLevelUp();
    int n = incrementCounter("Events_FinishChapter_Count");
    // Counts 1 to 5 give Prog_1_chap to Prog_5_chap; from the sixth on, no named event is sent.
    if (n >= 1 && n <= 5) sendNamed("Prog_" + std::to_string(n) + "_chap", {{"BookID", data.UniqueID}});
}

// Raises the player's level by one for a completed chapter and reports it with the current
// balances. Without a save system it does nothing.
void AnalyticsC::SetLevelUp() {
    SaveLoadSystem* system = SaveLoadSystem::Instance;
    AnalyticsCounts balances = {{"TICKETS", system ? system->Tickets : 0},
                                {"HEARTS", system ? system->Hearts : 0}};
    if (!system) return;
    // A level found in the device settings takes precedence over the one in the save and is then
    // removed there, so it is carried over once. With 7 in the settings and 2 in the save, the
    // level becomes 7 and is reported as 8.
    if (links_.settings && links_.settings->has(levelUp)) {
        system->Data.LevelUp = links_.settings->getInt(levelUp, 0);
        links_.settings->deleteKey(levelUp);
    }
    system->Data.LevelUp += 1;
    OwnDebug::LogColor("LevelUp=" + std::to_string(system->Data.LevelUp) + " currency balance",
                       OwnDebug::yellow);
    // The level has already been raised at this point, so it also advances in debug state; only
    // the report is held back.
    if (!IsDebugState() && services_.analytics) services_.analytics->LevelUp(system->Data.LevelUp, balances);
    PrintDictionary(balances, "baseResourceBalance");
}

// Sends up to three kinds of report for a finished book: a token for the first three books, a
// named event for each of the first five stories, and one event when all available books of the
// same kind are done. Dating books and stories have separate counters and flags.
void AnalyticsC::FinishStory(const std::string& bookId) {
    if (!Active) return;
    SaveLoadData* save = SLS::Data();
    int t = save && save->Stats ? save->Stats->TotalStoriesCount : 0;
    // Expects TotalStoriesCount to include the book just finished: 1 picks index 0 and 3 picks
    // index 2. A count of 0 or 4 leaves the token empty, and then none is sent.
    std::string token = t >= 1 && t <= 3 ? settings_.finishedStoryTokens[t - 1] : std::string();
    OwnDebug::Log("FinishStory " + token, 0);
    if (!token.empty()) sendToken(token);
    incrementCounter("event_session_ended_books");

    const bool dating = links_.IsDate && links_.IsDate(bookId);
    const std::string tag = LocalizController::CurrentLanguageTag();
    int available = 0;
    if (links_.CatalogueBooks)
        for (const auto& book : links_.CatalogueBooks()) {
            bool restricted = std::find(book.restrictedLanguages.begin(), book.restrictedLanguages.end(),
                                        tag) != book.restrictedLanguages.end();
            // A book counts only if it is of the same kind as the finished one and not hidden for
            // the current language, so the total can change when the player switches language.
            if (book.isDate == dating && !restricted) ++available;
        }

    std::string flagKey, event;
    if (dating) {
        int n = incrementCounter("Events_FinishDating_Count");
        // Dating books need the full count: with 4 available, the first three finishes stop here.
        if (n < available) return;
        flagKey = "Events_FinishAllDating";
        event = "Prog_all_dates";
    } else {
        int n = incrementCounter("Events_FinishStory_Count");
        // Sent before the check for all stories, since that check returns early for most of the
        // first finishes.
        if (n >= 1 && n <= 5) sendNamed("Prog_" + std::to_string(n) + "_stor", {{"BookID", bookId}});
        // The threshold is one lower than for dating books: with 10 stories available, a count of
        // 9 already passes.
        if (n < available - 1) return;
        flagKey = "Events_FinishAllStory";
        event = "Prog_all_stories";
    }
    // The stored flag makes this event go out once per device for each kind. With no settings to
    // remember it in, the event is not sent.
    if (!links_.settings || links_.settings->getInt(flagKey, 0) != 0) return;
    links_.settings->setInt(flagKey, 1);
    sendNamed(event, {{"BookID", bookId}});
}

// Checks neither Active nor debug state before calling sendCustom.
void AnalyticsC::TesterFinishedChapter(const std::string& bookId, int chapterN, int durationSeconds,
                                       int chaptersCount) {
    SerializableCustomEventParams params;
    params.AddParam("BookID", bookId);
    params.AddParam("ChapterN", chapterN);
    params.AddParam("Duration", durationSeconds);
    params.AddParam("ChaptersCount", chaptersCount);
    params.PrintParams();
    sendCustom("TesterFinishedChapter", params);
}

// The position comes from the last opened story, chapter and phrase in the statistics, so it must
// be taken before they are updated for the new book.
PlayerLeftBookInfo AnalyticsC::FillLeftBookInfo(const UserStats& stats, const std::string& newBook) {
    return PlayerLeftBookInfo{stats.LastOpenedStoryID, stats.LastOpenedChapterN, stats.LastPhraseTechId,
                              newBook};
}

void AnalyticsC::SendLeftBookEvent(EPlayerLeftBookType _type, const UserStats& _stats,
                                   const std::string& _new_book) {
    if (!Active) return;
    PlayerLeftBookInfo info = FillLeftBookInfo(_stats, _new_book);
    SerializableCustomEventParams params;
    params.AddParam("StoryID", info.StoryID);
    params.AddParam("CurrentChapterN", info.CurrentChapterN);
    params.AddParam("LastPhraseTechID", info.LastPhraseTechID);
    // The new book is sent only when the player switched stories; for the other two types
    // _new_book has no effect.
    if (_type == EPlayerLeftBookType::PlayerChangedStoryInTheMOC) params.AddParam("NewBook", info.NewBook);
    logAndSendUnlessDebug(leftTypeName(_type), params);
}

// The version is sent as given, while RegisterPremiumChoiceAnalyze passes its version through
// OptimizeBinVersionToAnalytics first, so the two events may not show the same text for one book.
void AnalyticsC::SendNegativeVariableEvent(const std::string& bookId, const std::string& bookVersion,
                                           const std::string& variableName, int value,
                                           const std::string& lastPhraseTechId) {
    SerializableCustomEventParams params;
    params.AddParam("StoryID", bookId);
    params.AddParam("StoryVersion", bookVersion);
    params.AddParam("LastPhraseTechID", lastPhraseTechId);
    params.AddParam("VariableName", variableName);
    params.AddParam("VariableValue", value);
    logAndSendUnlessDebug("NegativeVariable", params);
}

void AnalyticsC::OpenCard(const std::string& bookId, int chapterN) {
    if (IsDebugState()) return;
    SerializableCustomEventParams params;
    params.AddParam("BookID", bookId);
    params.AddParam("ChapterN", chapterN);
    params.PrintParams();
    sendCustom("CollectionCardOpen", params);
    int n = incrementCounter("Events_OpenCard_Count");
    // The custom event goes out for each opened card, the named one only for counts 1 to 5, as
    // Collect_1 to Collect_5. Named events carry texts only, hence the converted chapter number.
    if (n >= 1 && n <= 5)
        sendNamed("Collect_" + std::to_string(n),
                  {{"BookID", bookId}, {"ChapterN", std::to_string(chapterN)}});
}

void AnalyticsC::RubyCollectionCard(const std::string& bookId, int chapterN, EShopSection section, int price) {
    SerializableCustomEventParams params;
    params.AddParam("BookID", bookId);
    params.AddParam("ChapterN", chapterN);
    // The shop section's name is the key and the price its value, so the section can be read only
    // from which key is present.
    params.AddParam(SectionName(section), price);
    logAndSendUnlessDebug("RubyCollectionCard", params);
}

void AnalyticsC::ForRewarded(const std::string& bookId, int chapterN, int mode) {
    if (IsDebugState()) return;
    SerializableCustomEventParams params;
    params.AddParam("BookID", bookId);
    params.AddParam("ChapterN", chapterN);
    params.PrintParams();
    // Mode 0 and mode 1 each have their own event; with another mode the parameters are logged but
    // nothing is sent.
    if (mode == 0)
        sendCustom("OffForRewarded", params);
    else if (mode == 1)
        sendCustom("NextEpisodeForRewarded", params);
}

void AnalyticsC::RestartChapter(const std::string& bookId, int chapterN) {
    if (IsDebugState()) return;
    SerializableCustomEventParams params;
    params.AddParam("BookID", bookId);
    params.AddParam("ChapterN", chapterN);
    params.PrintParams();
    sendCustom("RestartChapter", params);
}

void AnalyticsC::RestartStory(const std::string& bookId) {
    if (IsDebugState()) return;
    SerializableCustomEventParams params;
    params.AddParam("BookID", bookId);
    params.PrintParams();
    sendCustom("RestartStory", params);
}

// The book id itself is the event name and there are no parameters, so each book appears to the
// service as an event of its own.
void AnalyticsC::OpenSelectedStory(const std::string& bookId) {
    sendCustom(bookId);
}
