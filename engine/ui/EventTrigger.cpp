/*
 * Passes each pointer event first to the stored entries and then to the listeners added by code,
 * matching both by kind. handlesPointer only answers which kinds count as handled, while onPointer
 * makes the calls. The id from addListener is what removeListener needs.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

ListenerId EventTrigger::addListener(PointerEventKind kind, Listener fn) {
    ListenerId id = detail::nextListenerId();
    listeners_.push_back({id, kind, std::move(fn)});
    return id;
}

bool EventTrigger::removeListener(ListenerId id) {
    return std::erase_if(listeners_, [&](const CodeEntry& e) { return e.id == id; }) > 0;
}

bool EventTrigger::hasEntry(PointerEventKind kind) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e.eventID == kind; }) ||
           std::any_of(listeners_.begin(), listeners_.end(), [&](auto& e) { return e.kind == kind; });
}

bool EventTrigger::handlesPointer(PointerEventKind kind) const {
    switch (kind) {
    case PointerEventKind::Down:
    case PointerEventKind::Up:
    case PointerEventKind::Click:
    case PointerEventKind::Enter:
    case PointerEventKind::Exit:
        return true;
    // The remaining kinds count only while a stored or code entry exists for them, so the answer
    // can change as listeners come and go.
    default:
        return hasEntry(kind);
    }
}

void EventTrigger::onPointer(PointerEventKind kind, const PointerEventData& e) {
    // Snapshots: an entry may add or remove entries.
    std::vector<EventTriggerEntry> stored = entries_;
    for (const EventTriggerEntry& entry : stored)
        if (entry.eventID == kind) entry.callback.invoke();
    // Copied after the stored entries have run, so a listener they add still hears this event.
    std::vector<CodeEntry> code = listeners_;
    for (const CodeEntry& entry : code) {
        if (entry.kind != kind) continue;
        // A std::exception from one listener is logged here, so the listeners after it still run.
        try {
            entry.fn(e);
        } catch (const std::exception& ex) {
            log::error(std::string("event trigger listener failed: ") + ex.what());
        }
    }
}

} // namespace engine
