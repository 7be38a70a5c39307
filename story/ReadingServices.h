#pragma once
// What the reading session reaches outside the story engine: the analytics facade, the
// economy's currency call, store pop-up and picture cards, the social module, interface
// sounds, the home screen's launch entry and the game controller's switches. The game
// wires the real components in (home/ReadingSessionHookup.h); every operation does nothing
// by default, so a missing neighbour is simply skipped, and tests override what they watch.
#include "foundation/ChapterAnalyticsData.h"
#include "foundation/SaveRecords.h"
#include "story/BundleAssets.h"
#include "story/LoadBookException.h"
#include "story/StoryCurrencies.h"
#include "story/StorySeams.h"

#include <map>
#include <string>

// Interface sounds the session plays (the game's sound list names them).
enum class ReadingSound {
    M_DefaultClick,
    B_PhraseClick,
    B_DialogChoiceClickRegular,
    B_DialogChoiceClickRegularTimer,
    B_DialogChoiceClickPremium,
};
const char* ReadingSoundName(ReadingSound sound);

// Where a purchase was started (the store's numbering).
enum class ReadingPurchaseSource { OnPremiumChoice = 4, OnWardrobeChoce = 5 };

class IReadingServices : public IStoryEconomy, public IStoryAnalytics {
  public:
    ~IReadingServices() override = default;

    // --- economy
    bool UseCurrencies(EShopSection, int) override { return true; }
    virtual void CreateStorePopUp(EShopSection, ReadingPurchaseSource) {}
    virtual void SetStateCard(const std::string& /*key*/, bool /*open*/) {}
    // Creates, fills and shows the card pop-up.
    virtual void ShowCardPopUp(const std::string& /*key*/, SpritePtr /*picture*/, SpritePtr /*preview*/) {}

    // --- analytics; HasAnalytics says whether the facade exists
    virtual bool HasAnalytics() const { return false; }
    void SendNegativeVariableEvent(const std::string&, const std::string&, const std::string&, int,
                                   const std::string&) override {}
    // The reader left a started chapter and now opens another book.
    virtual void SendPlayerChangedStoryInTheMOC(const UserStats&, const std::string& /*newBook*/) {}
    virtual void BreakTutorial() {}
    virtual void StartChapterPassing(const ChapterAnalyticsData&) {}
    virtual void FinishChapterPassing(const ChapterAnalyticsData&, bool /*completed*/) {}
    virtual bool MCS_WaitForPlayerEnterChapter() const { return false; }
    virtual void SendMCSPlayerEnterChapter(const std::string& /*bookId*/, int /*chapterN*/) {}
    virtual void SendTutorialStep(int) {}
    virtual void OpenCard(const std::string& /*bookId*/, int /*chapterN*/) {}
    virtual bool IsWaitingForFinishPremiumChoice() const { return false; }
    virtual void FinishPremiumChoice(int /*result*/) {}
    virtual void UpdateAnalyticsSegmentation() {}
    virtual void TesterFinishedChapter(const std::string&, int /*chapterN*/, int /*seconds*/, int /*count*/) {
    }
    virtual void SendBookLoadSolverEvent(const LoadBookException&) {}

    // --- social module and the older game-server client
    virtual void OnPassStory() {}
    virtual void SetStatistics(const std::string& /*bookId*/, int, int, int, int) {}

    // --- sounds
    virtual void PlaySound(ReadingSound) {}

    // --- the home screen's single launch entry; `charge` (negative amounts) is that
    // launch's price, taken once its book has opened
    virtual void LoadBook(const std::string& /*bookId*/, bool /*toRestart*/,
                          const std::map<EShopSection, int>& /*charge*/) {}

    // --- the uncensored-mode tutorial hint: start it, and whether it is still displayed
    virtual void ShowTutorialHint() {}
    virtual bool IsTutorialDisplay() const { return false; }

    // --- the game controller's switches
    virtual bool IsUnsensored() const { return true; }
    virtual bool BuildForTesters() const { return false; }
    virtual bool SeparateVersionWithoutTicketsMode() const { return false; }
    // The reward-button mark of a choice (`clickRewardButtonInChoise`); nothing sets it.
    virtual bool IsRewardButtonMarked() const { return false; }
    virtual void ClearRewardButtonMark() {}
};
