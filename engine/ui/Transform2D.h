#pragma once
// The affine transform of a UI rect: a 2×2 linear part and a translation in x/y, plus an
// independent z scale and offset. Rotation is about z only, so x/y and z never mix.
#include "engine/base/Math.h"

#include <array>
#include <optional>

namespace engine {

struct Transform2D {
    // Columns of the linear part: x axis (a, b), y axis (c, d).
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;

    static Transform2D translation(float x, float y, float z = 0);
    static Transform2D rotation(float degrees);
    static Transform2D scaling(float x, float y, float z = 1);
    // T(pos) · Rz(degrees) · S(scale): the local matrix of a rect about its pivot.
    static Transform2D trs(Vec3 pos, float degrees, Vec3 scale);

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    // The linear part only (directions, sizes).
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float determinant() const { return a * d - b * c; }
    // Empty when a scale of zero makes the transform singular.
    std::optional<Transform2D> inverse() const;

    friend Transform2D operator*(const Transform2D& l, const Transform2D& r);
};

// Splits the linear part into rotation (degrees, 0..360) and scale, so that
// trs(pos, rotation, scale) rebuilds it. A mirrored transform keeps the mirror on x.
// Shear (a rotated child under a non-uniform parent scale) cannot be represented and is
// approximated by keeping the x axis exact.
struct Decomposed {
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
};
Decomposed decompose(const Transform2D& t);

// Normalises an angle in degrees to [0, 360).
float normalizeDegrees(float degrees);

} // namespace engine
