#pragma once
// The plain anchored-rectangle data every object carries. The maths over these fields
// (world rect, edge setters, canvas) lives in engine/ui; the core only stores them.
#include "engine/base/Math.h"

namespace engine {

struct RectFields {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    float localZ = 0;
    float rotationZ = 0; // degrees, counter-clockwise
    Vec3 localScale{1, 1, 1};
    friend bool operator==(const RectFields&, const RectFields&) = default;
};

} // namespace engine
