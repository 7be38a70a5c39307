#pragma once
// The block under the last line of a chat chapter: the last-chapter note when no later
// chapter is released; a countdown of the wait (1800 s from the story's first chapter end)
// with a ticket unlock and an advert-then-ticket unlock while the next chapter is locked;
// the next-chapter button once it is unlocked.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"

#include <cstdint>
#include <string>

class ScrollView;

class EndBlock : public engine::Component {
  public:
    static constexpr int64_t WaitTime = 1800;

    engine::Ref<engine::TextElement> timerText;
    engine::Ref<engine::Object> ulockedBlock;
    engine::Ref<engine::Object> lastChapterBlock;
    engine::Ref<engine::Object> nextChapterBlock;
    engine::Ref<engine::Button> adButton;
    engine::Ref<engine::Button> ticketButton;
    engine::Ref<engine::Button> nextButton;

    // Called by the reader at the end of chapter `chapterNumber`; endTime is the story's
    // wait start in whole seconds of the device clock.
    void Init(ScrollView* scrollView, int64_t endTime, int chapterNumber);
    void NextChapterWithAd();
    void NextChapterWithTicket();
    void LoadNextChapter();
    void UnlockNextChapter();

    int64_t secondsLeft() const { return _seconds; }
    bool counting() const { return countdown_.running(); }
    // "hh:mm:ss" of the hours (within the day), minutes and seconds parts.
    static std::string FormatTime(int64_t seconds);

    void awake() override;

    template <class V> void fields(V& v) {
        v("timerText", timerText);
        v("ulockedBlock", ulockedBlock);
        v("lastChapterBlock", lastChapterBlock);
        v("nextChapterBlock", nextChapterBlock);
        v("adButton", adButton);
        v("ticketButton", ticketButton);
        v("nextButton", nextButton);
    }

  private:
    engine::Routine CountTime();
    engine::Routine FadeMove(float start, float end);
    void StartFade(float start, float end);

    int64_t _seconds = 0;
    int64_t endTime_ = 0;
    int _storyId = 0;
    int _chapterNumber = 0;
    engine::Ref<ScrollView> _scrollView;
    engine::RoutineHandle countdown_, fade_;
    bool wired_ = false;
};

ENGINE_REGISTER_COMPONENT(EndBlock, engine::Component, "EndBlock");
