#pragma once
// The drawing order of the UI: first the root canvases the camera sees, in ascending sorting
// order, the farther (larger z) first, then in tree order; over them the screen-space
// overlay canvases in ascending sorting order, tree order at equal order (a nested canvas
// with override-sorting joins its root's kind with its own order); and
// inside a canvas tree pre-order, components in order, so the last child draws on top;
// sibling sprite layers are drawn by sorting order and local z among the places they hold.
// Each item carries its world matrix, its clip (rect masks, screen pixels) and the alpha
// of the opacity groups above it. Hit tests walk this list backwards.
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Transform2D.h"

#include <optional>
#include <vector>

namespace engine {

struct DrawItem {
    Graphic* graphic = nullptr;
    Transform2D world;
    std::optional<Rect> clip;
    float groupAlpha = 1;
};

std::vector<DrawItem> buildDrawList(Engine& engine);

// The object of the top-most drawable that takes the point (pointer target, inside its
// rect and clip, no opacity group letting the pointer through), or null.
Object* hitTest(const std::vector<DrawItem>& list, Vec2 screen);

std::optional<Rect> intersectClip(const std::optional<Rect>& a, const Rect& b);

} // namespace engine
