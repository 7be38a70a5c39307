#pragma once
// The automatic reading of one book through the game as it runs (`--auto-read BOOK_ID --on-screen`):
// once the start-up has reached the home screen (a first book it opened is closed first),
// the main scene's automatic reader is switched on and the book launched through the home's
// launch entry. The reader then acts on the reading screen as a player does, by taps at the
// screen positions of what is drawn on top: the Next button, the choice buttons, the
// wardrobe's items and accept button, the intro windows' accept buttons, a won card's viewer; the end page's
// next-chapter button opens each following chapter, its close button ends the run after the
// last. One report per chapter, as the shell mode gives. The player is made a VIP with
// plenty of both currencies first, so that every chapter and price is open to the reader.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "reading/EndChapterHandler.h"
#include "story/AIReader.h"
#include "story/AutoRead.h"

#include <functional>
#include <string>
#include <vector>

class ScreenAutoRead : public engine::Component, public AIReader::Hand {
  public:
    std::string bookId;
    // Frames one chapter may take before the run gives up on it.
    long maxFramesPerChapter = 20000;

    bool Done() const { return state_ == State::Done; }
    const std::vector<AutoReadChapter>& Chapters() const { return chapters_; }

    bool Tap() override;
    bool Pick(int entry) override;

    void update() override;
    void onDestroy() override;

  private:
    enum class State { WaitForHome, Reading, Done };

    void begin();
    void finishChapter();
    void nextChapterStarted();
    void fail(const std::string& why);
    // The intro's windows (the look, the name) are passed by their accept buttons, before
    // the story's reading starts; true while one is on screen.
    bool passIntroWindow();
    // A card won in the story shows full size over the screen until it is tapped away; true
    // while it is up.
    bool passCardViewer();
    // Taps the object when nothing covers its centre; false otherwise.
    bool tapOnTop(engine::Object* target);
    // A button of the end page tapped, or its action run when something outside the page
    // covers it; false while the page's buttons are still coming in.
    bool pressPageButton(EndChapterHandler& page, engine::Object& button, const std::function<void()>& action);

    State state_ = State::WaitForHome;
    static constexpr long kHomeSettleFrames = 30;
    long homeFrames_ = 0; // frames the home has shown with nothing open over it
    std::vector<AutoReadChapter> chapters_;
    int chaptersSeen_ = 0;
    long chapterFrames_ = 0;
    static constexpr long kIntroTapEvery = 15;
    long introFrames_ = 0;
    long cardFrames_ = 0;
    bool launching_ = false; // the end page's next-chapter button was tapped
    bool leaving_ = false; // the end page's close button was tapped after the last chapter
};
