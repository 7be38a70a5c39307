/*
 * Hands the reading session's requests on to the running game's facades, with almost no logic of
 * its own. The analytics calls fetch the facade afresh each time and do nothing when there is
 * none, so a session can run without it; the yes-or-no questions then answer false. The store and
 * card calls go to static functions and need no instance here. A relaunch needs a living home
 * screen and the tutorial hint needs its hooks filled from outside; without them both are skipped
 * quietly.
 */
#include "home/ReadingSessionHookup.h"

#include "accounts/AnalyticsC.h"
#include "accounts/Social_Module.h"
#include "economy/CardsController.h"
#include "economy/ShowCardPopUp.h"
#include "economy/StoreHandler.h"
#include "foundation/SoundController.h"
#include "home/UIManager.h"

bool ReadingSessionHookup::UseCurrencies(EShopSection section, int amount) {
    return StoreHandler::UseCurrencies(section, amount);
}

void ReadingSessionHookup::CreateStorePopUp(EShopSection section, ReadingPurchaseSource source) {
    // The two enums are matched by number, not by name, so both must keep the same value for the
    // same source. An entry inserted into one of them alone would still compile and pass on a
    // different source.
    StoreHandler::CreateStorePopUp(section, static_cast<PurchaseSourceEnum>(static_cast<int>(source)));
}

void ReadingSessionHookup::SetStateCard(const std::string& key, bool open) {
    CardsController::SetStateCard(key, open);
}

void ReadingSessionHookup::ShowCardPopUp(const std::string& key, SpritePtr picture, SpritePtr preview) {
    ShowCardPopUp::ShowWonCard(key, std::move(picture), std::move(preview));
}

bool ReadingSessionHookup::HasAnalytics() const {
    return AnalyticsC::Instance() != nullptr;
}

void ReadingSessionHookup::SendNegativeVariableEvent(const std::string& bookId,
                                                     const std::string& bookVersion,
                                                     const std::string& variableName, int value,
                                                     const std::string& lastPhraseTechId) {
    if (auto* a = AnalyticsC::Instance())
        a->SendNegativeVariableEvent(bookId, bookVersion, variableName, value, lastPhraseTechId);
}

void ReadingSessionHookup::SendPlayerChangedStoryInTheMOC(const UserStats& stats,
                                                          const std::string& newBook) {
    // One left-book event covers several ways of leaving; the type passed first tells this one
    // apart.
    if (auto* a = AnalyticsC::Instance())
        a->SendLeftBookEvent(EPlayerLeftBookType::PlayerChangedStoryInTheMOC, stats, newBook);
}

void ReadingSessionHookup::BreakTutorial() {
    if (auto* a = AnalyticsC::Instance()) a->BreakTutorial();
}

void ReadingSessionHookup::StartChapterPassing(const ChapterAnalyticsData& data) {
    if (auto* a = AnalyticsC::Instance()) a->StartChapterPassing(data);
}

void ReadingSessionHookup::FinishChapterPassing(const ChapterAnalyticsData& data, bool completed) {
    if (auto* a = AnalyticsC::Instance()) a->FinishChapterPassing(data, completed);
}

bool ReadingSessionHookup::MCS_WaitForPlayerEnterChapter() const {
    auto* a = AnalyticsC::Instance();
    // False means either that the flag is down or that there is no analytics; HasAnalytics tells
    // the two apart.
    return a && a->MCS_WaitForPlayerEnterChapter;
}

void ReadingSessionHookup::SendMCSPlayerEnterChapter(const std::string& bookId, int chapterN) {
    if (auto* a = AnalyticsC::Instance()) a->SendMCSPlayerEnterChapter(bookId, chapterN);
}

void ReadingSessionHookup::SendTutorialStep(int step) {
    if (auto* a = AnalyticsC::Instance()) a->SendTutorialStep(step);
}

void ReadingSessionHookup::OpenCard(const std::string& bookId, int chapterN) {
    if (auto* a = AnalyticsC::Instance()) a->OpenCard(bookId, chapterN);
}

bool ReadingSessionHookup::IsWaitingForFinishPremiumChoice() const {
    auto* a = AnalyticsC::Instance();
    return a && a->IsWaitingForFinishPremiumChoice();
}

void ReadingSessionHookup::FinishPremiumChoice(int result) {
    if (auto* a = AnalyticsC::Instance()) a->FinishPremiumChoice(result);
}

void ReadingSessionHookup::UpdateAnalyticsSegmentation() {
    if (auto* a = AnalyticsC::Instance()) a->UpdateAnalyticsSegmentation();
}

void ReadingSessionHookup::TesterFinishedChapter(const std::string& bookId, int chapterN, int seconds,
                                                 int count) {
    if (auto* a = AnalyticsC::Instance()) a->TesterFinishedChapter(bookId, chapterN, seconds, count);
}

void ReadingSessionHookup::SendBookLoadSolverEvent(const LoadBookException& exception) {
    if (auto* a = AnalyticsC::Instance()) a->SendBookLoadSolverEvent(exception);
}

void ReadingSessionHookup::OnPassStory() {
    if (Social_Module::Instance) Social_Module::Instance->OnPassStory();
}

void ReadingSessionHookup::PlaySound(ReadingSound sound) {
    // The sounds are matched by the text of their names, so the two enums may be numbered
    // differently but the names must be equal. The walk casts each number from 0 up to
    // GameSoundCount, which relies on the values having no gaps. It does not stop at a match, and
    // a name found nowhere plays nothing.
    for (int i = 0; i < GameSoundCount; ++i)
        if (ToString(static_cast<GameSoundE>(i)) == ReadingSoundName(sound)) SoundC::Play(static_cast<GameSoundE>(i));
}

void ReadingSessionHookup::LoadBook(const std::string& bookId, bool toRestart, const CurrencyChange& charge) {
    // Every launch made here carries the same purchase source, EndWindow. With no home screen
    // nothing is launched and the charge is not handed over.
    if (UIManager* home = UIManager::Instance())
        home->LoadBook(bookId, toRestart, charge, PurchaseSourceEnum::EndWindow);
}

void ReadingSessionHookup::ShowTutorialHint() {
    // Calling an empty std::function throws, so a hook nobody filled has to be tested first.
    if (showTutorialHint) showTutorialHint();
}

bool ReadingSessionHookup::IsTutorialDisplay() const {
    return isTutorialDisplay && isTutorialDisplay();
}
