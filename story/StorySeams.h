#pragma once
// What the story engine needs from its neighbours: the open book's content and strings,
// the reading session that drives the flow player, the economy's currency call, the
// analytics report and the book load recovery. Each is implemented by the subsystem that
// owns it; tests plug in small fakes.
#include "story/BookFileRecords.h"
#include "story/LoadBookException.h"
#include "story/StoryCurrencies.h"

#include <optional>
#include <string>

// The open book's files as the content access read them.
class IBookContent {
  public:
    virtual ~IBookContent() = default;
    virtual const AJLinkerOutputBase& GetBaseJSONFile() const = 0;
    virtual const AJLinkerOutputChapterFlow& GetChapterFlowJSONFile() const = 0;
};

// Book strings: shared strings first, then the chapter's; "" for a key found nowhere.
class IBookStrings {
  public:
    virtual ~IBookStrings() = default;
    virtual std::string GetBookLocalizString(const std::string& key) const = 0;
};

// The karma variable shown on the reading screen, kept within 0 and its top limit.
struct KarmaIndicator {
    std::string Variable; // full name, "Currency." + the meta's KarmaCurrency capitalised
    int TopLimit = 0;
};

// The reading session (the book controller) as the flow player sees it.
class IFlowPlayerHost {
  public:
    virtual ~IFlowPlayerHost() = default;
    // The flow left the chapter's flow fragment, or left a subchapter into a flow fragment.
    virtual void EndCurrentChapter() = 0;
    virtual std::string GetBookID() const = 0;
    virtual int GetCurrentChapterN() const = 0; // 1-based
    // The downloaded version of the current chapter, reported with a negative variable.
    virtual std::string GetCurrentChapterVersion() const = 0;
    // The karma indicator when the reading screen shows one.
    virtual std::optional<KarmaIndicator> GetKarmaIndicator() const = 0;
    // The game controller's reward-button mark and the catalogue's cost factor for it.
    virtual bool IsRewardButtonMarked() const = 0;
    virtual float GetCostRewardButtonChoise() const = 0;
    virtual void ClearRewardButtonMark() = 0;
    // The flow went round without ever pausing; the walk has stopped.
    virtual void OnFlowContentError(const std::string& message) { (void)message; }
};

// The economy's one currency call (negative spends, positive credits); false when the
// accounting refused the change (a spend the balance does not cover).
class IStoryEconomy {
  public:
    virtual ~IStoryEconomy() = default;
    virtual bool UseCurrencies(EShopSection section, int amount) = 0;
};

// The analytics report of a currency variable that would have gone below 0.
class IStoryAnalytics {
  public:
    virtual ~IStoryAnalytics() = default;
    virtual void SendNegativeVariableEvent(const std::string& bookId, const std::string& bookVersion,
                                           const std::string& variableName, int value,
                                           const std::string& lastPhraseTechId) = 0;
};

// The book load recovery that relaunches a book whose content turned out incomplete.
class IBookLoadSolver {
  public:
    virtual ~IBookLoadSolver() = default;
    virtual void Activate(const std::string& bookId, const LoadBookException& exception) = 0;
};
