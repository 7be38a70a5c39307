#pragma once
// The automatic reader: a tool that reads the open chapter by itself and walks every branch
// of it. It taps through dialogue fragments, and at every choice and every condition tries
// each output in turn, going back to the branch point by reloading the story snapshot saved
// there. It does anything only while `Working` is on; nothing in the game turns it on. It
// acts through a screen when it is given a hand: then its taps and picks are made on the
// reading screen as a player makes them.
#include "engine/base/TextHash.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/BookLoadData.h"
#include "story/AJObj.h"
#include "story/FlowObjectMarks.h"
#include "story/FlowTable.h"
#include "story/ReachedFragments.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

    // What the reader does through a screen: the tap that moves the story on and the pick
    // of entry n of the choice or wardrobe on screen. Each answers false when the screen
    // could not take it in this frame (nothing to tap yet, or a step of its own done, such
    // as an intro window's accept); the reader asks again in the next frame.
    class Hand {
      public:
        virtual ~Hand() = default;
        virtual bool Tap() = 0;
        virtual bool Pick(int entry) = 0;
    };

    static inline AIReader* instance = nullptr;
    // Less than a frame: a tap the hand could not make is tried in the next frame.
    static constexpr float kRetryAfter = 0.001f;

    bool Working = false;
    bool ViewerMode = false;
    float Timer = 0;
    std::vector<ChoicePoint> Stack;
    // The point of Stack being tried (its index): the one whose choice comes back on screen
    // after its snapshot was loaded.
    std::optional<size_t> CurrentChoicePoint;
    std::unordered_set<std::string, engine::TextHash, std::equal_to<>> PassedChoices;
    // What a run went through, for the tool's report: every fragment read for the first
    // time (each object once) and every output taken ("<root>#<output>"). Only the tool
    // clears them.
    std::vector<AJObjRef> FragmentsReached;
    std::vector<std::string> BranchesTaken;
    // FragmentsReached each id once (objects of two tables may share one); it is left empty.
    ReachedFragments TakeFragmentsReached();

    // Chapters the reader closed by itself since it was made (the tool's report).
    int ChaptersFinished = 0;

    // The session it drives; by default the first one in the scene.
    engine::Ref<BookController> bookController;
    // Set by the tool that reads through the screen; none: the reader calls the session.
    Hand* hand = nullptr;
    bool ReadsThroughScreen() const { return Working && hand; }

    static bool IsWorking() { return instance && instance->Working; }

    bool isActive() const { return Working; }
    void StartReading();
    // True when the fragment was read since the start of the reading. `loaded` is the
    // loaded chapter's table and `place` the fragment's place in it when the caller knows
    // (else NotInTable): a fragment is then known by its place without hashing.
    bool HasDFBeenShown(const AJObjRef& fragment, const std::shared_ptr<const FlowTable>& loaded = nullptr,
                        uint32_t place = FlowTable::NotInTable);
    void DFHasBeenShownHandler();
    void ChoiceHasBeenShownHandler(bool simple, std::string_view rootId, const StorySnapshot& snapshot,
                                   int count);
    void EndChapterOrFinishJumpHandler();
    BookController* BC() const;

    ~AIReader() override;
    void awake() override;
    void onDestroy() override;
    void update() override;

    template <class V> void fields(V& v) {
        v("Working", Working);
        v("ViewerMode", ViewerMode);
    }

  private:
    void takeNextChoice(const ChoicePoint& point);
    bool isCurrent(std::string_view rootId) const {
        return CurrentChoicePoint && Stack[*CurrentChoicePoint].RootAID == rootId;
    }
    // A pick the hand could not make yet: tried again each frame.
    std::optional<int> pendingPick_;

    // The fragments read since the start: a reading asks about every fragment it passes.
    FlowObjectMarks read_;
    // The table whose places every fragment reached since the last take was marked at (no
    // two share an id then), or null once one came from elsewhere.
    std::shared_ptr<const FlowTable> reachedIn_;
    bool reachedElsewhere_ = false;
};

ENGINE_REGISTER_COMPONENT(AIReader, engine::Component, "AIReader");
