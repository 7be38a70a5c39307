#pragma once
// The reading screen facade: the reading session holds it and makes every call to the
// screen through it. The facade forwards each call to the current screen object and keeps
// the consequences block's timer; the screen object itself (`IBookScreen`) is built anew for
// each book other than the last one opened, by the factory the app installs.
#include "story/AJLinkerMeta.h"
#include "story/DialogChoice.h"
#include "story/StorySeams.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookController;

enum class EChEmotion { Angry = 0, Happy = 1, Sad = 2, Surprised = 3, Standart = 4 };
enum class ChooseLookModeE { None = 0, Gender = 1, Race = 2, Hair = 3, Clothes = 4 };

// What the reading session asks of the screen object of the open book (the reading screen
// implements it; a headless stand-in records the calls).
class IBookScreen {
  public:
    virtual ~IBookScreen() = default;

    // Builds the screen for the book; `dc` is the session that the screen calls back.
    virtual void Init(const std::string& bookId, BookController* dc) = 0;
    virtual const std::string& GetBookID() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Stops the running routines before the screen goes away.
    virtual void Destroy() {}

    virtual void ClearDialogEntries() = 0;
    virtual void SetCurrenciesValue(const std::vector<std::string>& currencyList) = 0;
    virtual void ShowDialogueFragment(const std::string& name, const AJMetaCharacterData& character,
                                      EChEmotion emotion, const std::string& text, bool choice) = 0;
    virtual void ShowNotification(const std::string& text) = 0;
    virtual void UpdateTimer(int seconds) = 0;
    virtual void BuildDialogEntries(const DialogChoice& choice) = 0;
    virtual void ChangleLocation(const std::string& locationAid, bool intro) = 0;
    virtual void ShowConsequencesBlock() = 0;
    virtual void HideConsequencesBlock() = 0;
    virtual void ShowIncreaseResourcesBlock(int resourceIndex, int value) = 0;

    virtual void ShowEndChapterWindow(bool isEndBook, bool reopen) = 0;
    virtual void SkipChangeLocationWaitingWithDelay() = 0;
    // Fades the divider in and out and runs `action` when it is done.
    virtual void ShowSubchapterDivider(std::function<void()> action) = 0;
    virtual void UpdateKarmaState() = 0;
    virtual void SetNextDFragKarmaNotice() = 0;
    // True when this tap only finished the fragment being built or typed.
    virtual bool CheckFinalizationBuildingDialogFrag() = 0;
    virtual void BuildWardrobe(const std::vector<WardrobeEntry>& wardrobe) = 0;
    virtual void WardrobeClose() = 0;
    virtual void InitIntroMode() = 0;
    virtual void ShowChooseYourLook(ChooseLookModeE mode) = 0;
    virtual void SetCustmizationChoices(int hair, int clothes, int race, int gender) = 0;

    // The uncensored-mode next button and hide-next panel, switched by the session.
    virtual void SetUnsensoredNextButtonActive(bool active) = 0;
    virtual void SetUnsensoredHideNextPanelActive(bool active) = 0;
    // The currency panel ("ResourcePanel" of the text wrapper box); false when the screen
    // has none.
    virtual bool HasResourcePanel() const = 0;
    virtual void SetResourcePanelActive(bool active) = 0;
    // The karma plate's variable and top limit when the screen shows one.
    virtual std::optional<KarmaIndicator> GetKarmaIndicator() const = 0;
    virtual bool LockEscapeHandlerState() const { return false; }
};

class UIController {
  public:
    using ScreenFactory = std::function<std::unique_ptr<IBookScreen>(const std::string& bookId)>;

    BookController* DC = nullptr;
    IBookScreen* BookUI = nullptr;
    float ConsequencesTimer = 0;

    // Makes the screen object for a book; installed by the app (or a test).
    ScreenFactory screenFactory;

    void Init(BookController* dc) { DC = dc; }

    // Destroys the previous screen (its routines first) and builds one for the book.
    void BuildUI(const std::string& bookId) {
        if (screen_) screen_->Destroy();
        screen_.reset();
        BookUI = nullptr;
        if (!screenFactory) return;
        screen_ = screenFactory(bookId);
        BookUI = screen_.get();
        if (!BookUI) return;
        BookUI->Init(bookId, DC);
        BookUI->ClearDialogEntries();
    }

    void ClearDialogEntries() {
        if (BookUI) BookUI->ClearDialogEntries();
    }
    void SetCurrenciesValue(const std::vector<std::string>& currencyList) {
        if (BookUI && !currencyList.empty()) BookUI->SetCurrenciesValue(currencyList);
    }
    void ShowDialogueFragment(const std::string& name, const AJMetaCharacterData& character,
                              EChEmotion emotion, const std::string& text, bool choice) {
        if (BookUI) BookUI->ShowDialogueFragment(name, character, emotion, text, choice);
    }
    void ShowAdditionalInfo(const std::string& text) {
        if (BookUI) BookUI->ShowNotification(text);
    }
    void UpdateTimer(int seconds) {
        if (BookUI) BookUI->UpdateTimer(seconds);
    }
    void BuildDialogEntries(const DialogChoice& choice) {
        if (BookUI) BookUI->BuildDialogEntries(choice);
    }
    void ChangleLocation(const std::string& locationAid) {
        if (BookUI) BookUI->ChangleLocation(locationAid, false);
    }
    void ShowConsequencesBlock() {
        if (!BookUI) return;
        BookUI->ShowConsequencesBlock();
        ConsequencesTimer = 5;
    }
    void HideConsequencesBlock() {
        if (BookUI) BookUI->HideConsequencesBlock();
    }
    void ShowIncreaseResourcesBlock(int resourceIndex, int value) {
        if (BookUI) BookUI->ShowIncreaseResourcesBlock(resourceIndex, value);
    }

    // Per frame: the consequences block hides itself 5 s after it was shown.
    void Update(float deltaTime) {
        if (ConsequencesTimer <= 0) return;
        ConsequencesTimer -= deltaTime;
        if (ConsequencesTimer <= 0) {
            ConsequencesTimer = 0;
            HideConsequencesBlock();
        }
    }

  private:
    std::unique_ptr<IBookScreen> screen_;
};
