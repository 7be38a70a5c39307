#pragma once
// What a component implements to receive pointer events. The dispatcher finds, from the
// hit object upward, the nearest object with a live component that handles a kind, and
// sends the event to every such component on it, in component order.
#include "engine/ui/PointerDispatcher.h"

namespace engine {

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual bool handlesPointer(PointerEventKind kind) const = 0;
    virtual void onPointer(PointerEventKind kind, const PointerEventData& e) = 0;
};

} // namespace engine
