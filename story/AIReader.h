#pragma once
// The automatic reader: a tool that reads the open chapter by itself and walks every branch
// of it. It taps through dialogue fragments, and at every choice and every condition tries
// each output in turn, going back to the branch point by reloading the story snapshot saved
// there. It does anything only while `Working` is on; nothing in the game turns it on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/BookLoadData.h"

#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class BookController;

class AIReader : public engine::Component {
  public:
    struct ChoicePoint {
        std::string RootAID; // the question's technical name, or the Condition's id
        StorySnapshot Snapshot;
        int NextChoice = 0;
        int ChoicesCount = 0;
        bool Simple = false; // a choice (true) or a Condition (false)

        void PlayNextChoice(BookController& bc) const;
    };

    static inline AIReader* instance = nullptr;

    bool Working = false;
    bool ViewerMode = false;
    float Timer = 0;
    std::optional<ChoicePoint> CurrentChoicePoint;
    std::vector<ChoicePoint> Stack;
    // Sets, not lists: a reading asks about every fragment it passes, so a list would make
    // a long chapter's walk quadratic.
    std::unordered_set<std::string> AIDsWhichHaveBeenRead;
    std::unordered_set<std::string> PassedChoices;
    // What a run went through, for the tool's report: every fragment id asked about and
    // every output taken ("<root>#<output>"). Only the tool clears them.
    std::set<std::string> FragmentsReached;
    std::vector<std::string> BranchesTaken;

    // The session it drives; by default the first one in the scene.
    engine::Ref<BookController> bookController;

    static bool IsWorking() { return instance && instance->Working; }

    bool isActive() const { return Working; }
    void StartReading();
    bool HasDFBeenShown(const std::string& fragmentId);
    void DFHasBeenShownHandler();
    void ChoiceHasBeenShownHandler(bool simple, const std::string& rootId, const StorySnapshot& snapshot,
                                   int count);
    void EndChapterOrFinishJumpHandler();
    BookController* BC() const;

    ~AIReader() override;
    void awake() override;
    void onDestroy() override;
    void update() override;

  private:
    void takeNextChoice(const ChoicePoint& point);
};
