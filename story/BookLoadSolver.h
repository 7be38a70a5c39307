#pragma once
// The recovery of a book whose content turned out incomplete while it is read (a flow
// object or a chapter bundle missing): the saved progress is rewound to the start of a
// chapter, the downloaded chapter versions are forgotten, and the book is launched again
// through the home screen so that its content is fetched anew. At most one recovery runs
// in any 10 seconds, measured in time since the main scene was loaded.
#include "story/LoadBookException.h"
#include "story/StorySeams.h"

#include <functional>
#include <optional>
#include <string>

class BookController;
class IReadingServices;
class SaveLoadSystem;

class BookLoadSolver : public IBookLoadSolver {
  public:
    float LastRecoveringTime = -1;
    bool RecoveringWasActivated = false;

    // Seconds since the main scene was loaded; by default the current engine's.
    std::function<double()> timeSinceSceneLoad;

    // The relaunch and its report go through the session's services as they stand then.
    explicit BookLoadSolver(BookController& bookController, SaveLoadSystem* saveLoad = nullptr);

    void Activate(const std::string& bookId, const LoadBookException& exception) override;

  private:
    BookController& bookController_;
    SaveLoadSystem* saveLoad_;
};
