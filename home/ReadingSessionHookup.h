#pragma once
// The reading session's neighbours in the running game: analytics through the analytics
// facade, balances through the store facade, cards through the card states and the won-card
// pop-up, a finished book through the social module, interface sounds, relaunches through
// the home screen's launch entry; the tutorial hint of the reading screen is a hook.
#include "economy/EShopSection.h"
#include "story/ReadingServices.h"

#include <functional>

class ReadingSessionHookup : public IReadingServices {
  public:
    // The reading screen's tutorial hint, filled by the reading screen's wiring.
    std::function<void()> showTutorialHint;
    std::function<bool()> isTutorialDisplay;
    bool buildForTesters = false;
    template <class V> void hooks(V& v) const {
        v("showTutorialHint", "reading", showTutorialHint);
        v("isTutorialDisplay", "reading", isTutorialDisplay);
    }
    bool rewardButtonMark = false; // the game controller's `clickRewardButtonInChoise`

    bool UseCurrencies(EShopSection section, int amount) override;
    void CreateStorePopUp(EShopSection section, ReadingPurchaseSource source) override;
    void SetStateCard(const std::string& key, bool open) override;
    void ShowCardPopUp(const std::string& key, SpritePtr picture, SpritePtr preview) override;

    bool HasAnalytics() const override;
    void SendNegativeVariableEvent(const std::string& bookId, const std::string& bookVersion,
                                   const std::string& variableName, int value,
                                   const std::string& lastPhraseTechId) override;
    void SendPlayerChangedStoryInTheMOC(const UserStats& stats, const std::string& newBook) override;
    void BreakTutorial() override;
    void StartChapterPassing(const ChapterAnalyticsData& data) override;
    void FinishChapterPassing(const ChapterAnalyticsData& data, bool completed) override;
    bool MCS_WaitForPlayerEnterChapter() const override;
    void SendMCSPlayerEnterChapter(const std::string& bookId, int chapterN) override;
    void SendTutorialStep(int step) override;
    void OpenCard(const std::string& bookId, int chapterN) override;
    bool IsWaitingForFinishPremiumChoice() const override;
    void FinishPremiumChoice(int result) override;
    void UpdateAnalyticsSegmentation() override;
    void TesterFinishedChapter(const std::string& bookId, int chapterN, int seconds, int count) override;
    void SendBookLoadSolverEvent(const LoadBookException& exception) override;

    void OnPassStory() override;
    void PlaySound(ReadingSound sound) override;
    // The session's launches with a price come from the end-of-chapter page.
    void LoadBook(const std::string& bookId, bool toRestart, const CurrencyChange& charge) override;
    void ShowTutorialHint() override;
    bool IsTutorialDisplay() const override;
    bool BuildForTesters() const override { return buildForTesters; }
    bool IsRewardButtonMarked() const override { return rewardButtonMark; }
    void ClearRewardButtonMark() override { rewardButtonMark = false; }
};
