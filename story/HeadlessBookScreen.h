#pragma once
// A reading screen that draws nothing: it records what the reading session asks it to show
// and answers as the reading screen would (the automatic reader is told of every fragment
// and choice shown; the end page closes the chapter's statistics when it opens). The
// automatic reader's shell mode and the tests read books through it.
#include "story/UIController.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class HeadlessBookScreen : public IBookScreen {
  public:
    struct Fragment {
        std::string name;
        std::string speakerAID;
        EChEmotion emotion = EChEmotion::Standart;
        std::string text;
    };
    struct Plate {
        int resourceIndex = 0;
        int value = 0;
    };

    // Off, the screen keeps no record of what it is asked (calls, fragments, choices and the
    // rest stay empty) and only answers: a long reading nobody inspects stays cheap.
    bool recording = true;

    // Every call, in order, as "Name" or "Name:argument".
    std::vector<std::string> calls;
    std::vector<Fragment> fragments;
    std::vector<DialogChoice> choices;
    std::vector<std::string> notifications;
    std::vector<int> timers;
    std::vector<bool> endWindows; // isEndBook of each end page opened
    std::vector<std::string> locations;
    std::vector<Plate> plates;
    std::vector<std::vector<WardrobeEntry>> wardrobes;
    std::vector<std::string> currencyValues;
    bool consequencesShown = false;
    bool shown = false;
    bool nextButtonActive = false;
    bool hideNextPanelActive = false;
    bool hasResourcePanel = true;
    bool resourcePanelActive = true;
    std::optional<KarmaIndicator> karma;

    // What CheckFinalizationBuildingDialogFrag answers next (then it answers false again).
    bool finalizeNextTap = false;
    // Dividers run their action at once unless this is off; then it waits in pendingDivider.
    bool dividersRunAtOnce = true;
    std::function<void()> pendingDivider;
    // The chapter count the end page compares the finished chapter with; by default the
    // catalogue's count for the book.
    std::function<int(const std::string& bookId)> availableChapters;

    BookController* DC = nullptr;

    void Init(const std::string& bookId, BookController* dc) override;
    const std::string& GetBookID() const override { return bookId_; }
    void Show() override;
    void Hide() override;

    void ClearDialogEntries() override;
    void SetCurrenciesValue(const std::vector<std::string>& currencyList) override;
    void ShowDialogueFragment(const std::string& name, const AJMetaCharacterData& character,
                              EChEmotion emotion, const std::string& text, bool choice) override;
    void ShowNotification(const std::string& text) override;
    void UpdateTimer(int seconds) override;
    void BuildDialogEntries(const DialogChoice& choice) override;
    void ChangleLocation(const std::string& locationAid, bool intro) override;
    void ShowConsequencesBlock() override;
    void HideConsequencesBlock() override;
    void ShowIncreaseResourcesBlock(int resourceIndex, int value) override;
    void ShowEndChapterWindow(bool isEndBook, bool reopen) override;
    void SkipChangeLocationWaitingWithDelay() override;
    void ShowSubchapterDivider(std::function<void()> action) override;
    void UpdateKarmaState() override;
    void SetNextDFragKarmaNotice() override;
    bool CheckFinalizationBuildingDialogFrag() override;
    void BuildWardrobe(const std::vector<WardrobeEntry>& wardrobe) override;
    void WardrobeClose() override;
    void InitIntroMode() override;
    void ShowChooseYourLook(ChooseLookModeE mode) override;
    void SetCustmizationChoices(int hair, int clothes, int race, int gender) override;
    void SetUnsensoredNextButtonActive(bool active) override;
    void SetUnsensoredHideNextPanelActive(bool active) override;
    bool HasResourcePanel() const override { return hasResourcePanel; }
    void SetResourcePanelActive(bool active) override;
    std::optional<KarmaIndicator> GetKarmaIndicator() const override { return karma; }

    // How many calls of that name were made.
    int count(const std::string& name) const;

  private:
    // The end page's part in closing a chapter or the book.
    void fillEndPage(bool isEndBook);

    std::string bookId_;
};
