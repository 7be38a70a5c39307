#pragma once
// The six entry and exit animations of a page: slide, zoom and fade, each in and out. Each
// is a routine stepped once a frame that moves one property in a straight line over
// 1 / speed seconds of scaled time, then sets the exact end value and raises the end event
// with the page. Slides move the anchored position by the screen's size in pixels; zooms
// set the local scale; fades set the opacity group's alpha (and its pointer flags first).
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/OpacityGroup.h"
#include "foundation/UIUnitsNames.h"

class Page;

namespace AnimationHelper {

using EndEvent = engine::Event<Page*>;

engine::Routine SlideIn(engine::Object& rect, DirectionEnum direction, float speed, EndEvent& end,
                        Page* page);
engine::Routine SlideOut(engine::Object& rect, DirectionEnum direction, float speed, EndEvent& end,
                         Page* page);
engine::Routine ZoomIn(engine::Object& rect, float speed, EndEvent& end, Page* page);
engine::Routine ZoomOut(engine::Object& rect, float speed, EndEvent& end, Page* page);
engine::Routine FadeIn(engine::OpacityGroup& group, float speed, EndEvent& end, Page* page);
engine::Routine FadeOut(engine::OpacityGroup& group, float speed, EndEvent& end, Page* page);

// The offset a slide starts from (in) or ends at (out), for the screen size in pixels.
engine::Vec2 SlideInStart(DirectionEnum direction, engine::Vec2 screen);
engine::Vec2 SlideOutEnd(DirectionEnum direction, engine::Vec2 screen);

} // namespace AnimationHelper
