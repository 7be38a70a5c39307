#pragma once
// When layout runs: rects marked for layout are queued by their layout root and rebuilt
// once a frame at the layout step, shallowest first; an immediate rebuild exists for code
// that needs sizes at once. Marks raised during the layout step wait for the next frame.
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/ChangedSubtrees.h"

#include <vector>

namespace engine {

class LayoutScheduler {
  public:
    // Walks up while the parent carries a live layout group and queues the topmost rect;
    // nothing is queued when the walk did not move and the rect has no live controller.
    void mark(Object& o);
    // Step 8: size-change marks, then every queued root once.
    void runPhase(Engine& engine);
    size_t queuedCount() const { return queue_.size(); }
    // What may move sizes: a change of the object's rect, children, activity or components
    // (its own and every size below it), or of the screen (every size).
    void noteChanged(Object& o, bool rectOnly) { changed_.note(o, rectOnly); }
    void noteScreenChanged() { changed_.noteEverything(); }

    // Four passes with `root` as the root, whatever the marks.
    void rebuildNow(Object& root);
    // Only that object's own groups and fitters, both axes, no recursion.
    void calculateLayoutInput(Object& o);

  private:
    void recordSizes(Engine& engine);
    void markSizeChanges(Engine& engine);
    std::vector<Ref<Object>> queue_;
    bool writing_ = false;
    // Where sizes may have moved since they were last recorded: only there do the size
    // checks and records walk.
    ChangedSubtrees changed_;
};

// Through the object's UI system; without one, mark does nothing and the rebuilds run
// directly.
void markLayoutDirty(Object& o);
void rebuildLayoutNow(Object& root);
void calculateLayoutInput(Object& o);

} // namespace engine
