#pragma once
// What the story engine needs from its neighbours: the open book's content and strings,
// the reading session that drives the flow player, the reading screen it draws on, the economy's currency
// call, the analytics report and the book load recovery. Each is implemented by the subsystem that owns it;
// tests plug in small fakes.
#include "story/AJLinkerMeta.h"
#include "story/BookFileRecords.h"
#include "story/DialogChoice.h"
#include "story/LoadBookException.h"
#include "story/StoryCurrencies.h"

#include <functional>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The open book's files as the content access read them.
class IBookContent {
  public:
    virtual ~IBookContent() = default;
    virtual const AJLinkerOutputBase& GetBaseJSONFile() const = 0;
    virtual const AJLinkerOutputChapterFlow& GetChapterFlowJSONFile() const = 0;
};

// Book strings: shared strings first, then the chapter's; "" for a key found nowhere. The
// text is the table's own, valid while its strings are loaded: the reading asks for several
// per line, so it is not copied.
class IBookStrings {
  public:
    virtual ~IBookStrings() = default;
    virtual const std::string& GetBookLocalizString(std::string_view key) const = 0;
    // Changes whenever a lookup may answer otherwise (a table replaced or grown), and is
    // never the same for two states of any source, so texts kept under it are current
    // while it stays. 0: the source cannot tell, and every text must be looked up again.
    virtual uint64_t BookStringsVersion() const { return 0; }

  protected:
    static const std::string& NoBookString() {
        static const std::string none;
        return none;
    }
};

// The karma variable shown on the reading screen, kept within 0 and its top limit.
struct KarmaIndicator {
    std::string Variable; // full name, "Currency." + the meta's KarmaCurrency capitalised
    int TopLimit = 0;
};

class BookController;

enum class EChEmotion { Angry = 0, Happy = 1, Sad = 2, Surprised = 3, Standart = 4 };
enum class ChooseLookModeE { None = 0, Gender = 1, Race = 2, Hair = 3, Clothes = 4 };

// What the reading session asks of the screen object of the open book (the reading screen
// implements it; a headless stand-in records the calls). A call the screen does not take
// does nothing, and a question it does not answer answers no.
class IBookScreen {
  public:
    virtual ~IBookScreen() = default;

    // Builds the screen for the book; `dc` is the session that the screen calls back.
    virtual void Init(const std::string& bookId, BookController* dc) = 0;
    virtual const std::string& GetBookID() const = 0;
    virtual void Show() {}
    virtual void Hide() {}
    // Stops the running routines before the screen goes away.
    virtual void Destroy() {}

    virtual void ClearDialogEntries() {}
    virtual void SetCurrenciesValue(const std::vector<std::string>&) {}
    virtual void ShowDialogueFragment(const std::string& /*name*/, const AJMetaCharacterData& /*character*/,
                                      EChEmotion /*emotion*/, const std::string& /*text*/, bool /*choice*/) {}
    virtual void ShowNotification(const std::string&) {}
    virtual void UpdateTimer(int /*seconds*/) {}
    virtual void BuildDialogEntries(const DialogChoice&) {}
    virtual void ChangleLocation(const std::string& /*locationAid*/, bool /*intro*/) {}
    virtual void ShowConsequencesBlock() {}
    virtual void HideConsequencesBlock() {}
    virtual void ShowIncreaseResourcesBlock(int /*resourceIndex*/, int /*value*/) {}

    virtual void ShowEndChapterWindow(bool /*isEndBook*/, bool /*reopen*/) {}
    virtual void SkipChangeLocationWaitingWithDelay() {}
    // Fades the divider in and out and runs `action` when it is done.
    virtual void ShowSubchapterDivider(std::function<void()> action) {
        if (action) action();
    }
    virtual void UpdateKarmaState() {}
    virtual void SetNextDFragKarmaNotice() {}
    // True when this tap only finished the fragment being built or typed.
    virtual bool CheckFinalizationBuildingDialogFrag() { return false; }
    virtual void BuildWardrobe(const std::vector<WardrobeEntry>&) {}
    virtual void WardrobeClose() {}
    virtual void InitIntroMode() {}
    virtual void ShowChooseYourLook(ChooseLookModeE) {}
    virtual void SetCustmizationChoices(int /*hair*/, int /*clothes*/, int /*race*/, int /*gender*/) {}

    // The uncensored-mode next button and hide-next panel, switched by the session.
    virtual void SetUnsensoredNextButtonActive(bool) {}
    virtual void SetUnsensoredHideNextPanelActive(bool) {}
    // The currency panel ("ResourcePanel" of the text wrapper box); false when the screen
    // has none.
    virtual bool HasResourcePanel() const { return false; }
    virtual void SetResourcePanelActive(bool) {}
    // The karma plate's variable and top limit when the screen shows one.
    virtual std::optional<KarmaIndicator> GetKarmaIndicator() const { return std::nullopt; }
    virtual bool LockEscapeHandlerState() const { return false; }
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
