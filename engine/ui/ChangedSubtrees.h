#pragma once
// The parts of the live tree whose layout sizes may have moved since they were last recorded:
// the objects whose rect, children, activity or components changed, each with everything
// below it. A size follows the object's anchors and size delta and its parent's size, never a
// position, so an object that only moved (a slide, a scroll) and keeps the size fields it had
// when the sizes were last recorded leaves every size below it as it was. Walking the parts
// hands on the same objects, in the same order, as a walk of the whole tree would among them.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <unordered_map>

namespace engine {

class ChangedSubtrees {
  public:
    // `rectOnly`: only rect fields changed (not children, activity, components or parent).
    // Inactive objects are not kept: switching one on notes it again.
    void note(Object& o, bool rectOnly);
    // For what moves every size at once (the screen).
    void noteEverything();
    bool empty() const { return !everything_ && noted_.empty(); }
    // The sizes were recorded: what changed is kept as it now stands, and the notes start again.
    void recorded();
    // Pre-order over the live objects of the changed parts, each with its parent rect, as
    // visitLiveWithParentRects hands them.
    void visit(Engine& engine, const std::function<void(Object&, const Rect&)>& fn) const;

  private:
    struct Noted {
        Ref<Object> ref; // tells whether the address still holds the object noted
        bool rectOnly = true;
    };
    struct SizeFields {
        Ref<Object> ref;
        Vec2 anchorMin, anchorMax, sizeDelta;
    };
    bool keptItsSize(const Object& o) const;

    std::unordered_map<const Object*, Noted> noted_;
    // The size fields, at the last record, of what had changed before it.
    std::unordered_map<const Object*, SizeFields> recorded_;
    // Until the first record, everything counts as changed.
    bool everything_ = true;
};

} // namespace engine
