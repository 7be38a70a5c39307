/*
 * Settles for each drag whether this view or its ancestors receive it. The choice made at the
 * begin is kept in routeToParent for the moves and the end, while the potential-drag event goes to
 * both sides because the direction is not known yet.
 */
#include "home/ScrollRectEx.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cmath>
#include <vector>

void ScrollRectEx::toParents(engine::PointerEventKind kind, const engine::PointerEventData& e) {
    // References first: a handler may destroy objects of the chain it is called on.
    std::vector<engine::Ref<engine::Component>> handlers;
    std::vector<engine::PointerHandler*> targets;
    // Starting at the parent keeps the event from coming back to this view and recursing.
    for (engine::Object* o = object().parent(); o; o = o->parent())
        for (size_t i = 0; i < o->componentCount(); ++i)
            if (auto* handler = dynamic_cast<engine::PointerHandler*>(o->component(i));
                handler && handler->handlesPointer(kind)) {
                handlers.emplace_back(o->component(i));
                targets.push_back(handler);
            }
    // The Ref turns null when its component is destroyed, whereas the raw pointer beside it would
    // dangle.
    for (size_t i = 0; i < targets.size(); ++i)
        if (handlers[i]) targets[i]->onPointer(kind, e);
}

void ScrollRectEx::onPointer(engine::PointerEventKind kind, const engine::PointerEventData& e) {
    using K = engine::PointerEventKind;
    switch (kind) {
    case K::InitializePotentialDrag:
        toParents(kind, e);
        engine::ScrollView::onPointer(kind, e);
        return;
    case K::BeginDrag: {
        const float dx = std::fabs(e.delta.x), dy = std::fabs(e.delta.y);
        // On a horizontal-only row a delta of (3, -8) gives dx 3 < dy 8, so the parents take the
        // drag; a tie stays here.
        routeToParent = (!horizontal() && dx > dy) || (!vertical() && dx < dy);
        break;
    }
    case K::Drag:
    case K::EndDrag:
        break;
    default:
        engine::ScrollView::onPointer(kind, e);
        return;
    }
    if (routeToParent)
        toParents(kind, e);
    else
        engine::ScrollView::onPointer(kind, e);
    // Cleared only now, since the end event itself still had to follow the choice.
    if (kind == K::EndDrag) routeToParent = false;
}
