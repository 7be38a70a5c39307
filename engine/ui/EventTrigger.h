#pragma once
// An event trigger: entries that run calls for pointer event kinds. It counts as a handler
// of down, up, click, enter and exit whatever its entries (so it becomes the press target),
// and of the drag kinds (initialise-potential-drag, begin-drag, drag, end-drag, drop,
// scroll) only when it has an entry for them, so a press-feedback trigger inside a scroll
// view does not swallow the scroll. Entries come from data or are added by code.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/PersistentCall.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <vector>

namespace engine {

// Stored entry: "eventID" is the PointerEventKind number (0 down, 1 up, 2 click, 3 enter,
// 4 exit, 5 initialise-potential-drag, 6 begin-drag, 7 drag, 8 end-drag, 9 drop, 10 scroll).
struct EventTriggerEntry {
    PointerEventKind eventID = PointerEventKind::Down;
    PersistentEvent callback;
    template <class V> void fields(V& v) {
        v("eventID", eventID);
        v("callback", callback);
    }
    friend bool operator==(const EventTriggerEntry&, const EventTriggerEntry&) = default;
};

class EventTrigger : public Component, public PointerHandler {
  public:
    using Listener = std::function<void(const PointerEventData&)>;
    // A code entry; it runs after the stored ones.
    ListenerId addListener(PointerEventKind kind, Listener fn);
    bool removeListener(ListenerId id);
    void removeAllListeners() { listeners_.clear(); }
    bool hasEntry(PointerEventKind kind) const;
    const std::vector<EventTriggerEntry>& entries() const { return entries_; }

    bool handlesPointer(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEventData& e) override;

    template <class V> void fields(V& v) { v("triggers", entries_); }

  private:
    struct CodeEntry {
        ListenerId id;
        PointerEventKind kind;
        Listener fn;
    };
    std::vector<EventTriggerEntry> entries_;
    std::vector<CodeEntry> listeners_;
};

} // namespace engine
