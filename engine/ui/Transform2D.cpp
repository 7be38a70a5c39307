/*
 * Builds, combines, inverts and takes apart the 2D affine transforms that place UI rects. The
 * factories each start from the identity and fill in only their own terms, and trs multiplies them
 * together. Taking a transform apart reverses trs as far as position, one angle and a scale can
 * express it.
 */
#include "engine/ui/Transform2D.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
}

Transform2D Transform2D::translation(float x, float y, float z) {
    Transform2D t;
    t.tx = x;
    t.ty = y;
    t.tz = z;
    return t;
}

Transform2D Transform2D::rotation(float degrees) {
    Transform2D t;
    // Exact values for the quarter turns, so rotated rects land on whole units.
    float q = degrees / 90.f;
    float cs, sn;
    if (q == std::floor(q)) {
        // The double modulo brings negative turns into 0..3: -90 degrees gives q = -1, then k = 3,
        // so cos 0 and sin -1.
        int k = ((static_cast<int>(q) % 4) + 4) % 4;
        const float cosTable[] = {1, 0, -1, 0};
        const float sinTable[] = {0, 1, 0, -1};
        cs = cosTable[k];
        sn = sinTable[k];
    } else {
        cs = std::cos(degrees * kDegToRad);
        sn = std::sin(degrees * kDegToRad);
    }
    t.a = cs;
    t.b = sn;
    t.c = -sn;
    t.d = cs;
    return t;
}

Transform2D Transform2D::scaling(float x, float y, float z) {
    Transform2D t;
    t.a = x;
    t.d = y;
    t.sz = z;
    return t;
}

Transform2D Transform2D::trs(Vec3 pos, float degrees, Vec3 scale) {
    return translation(pos.x, pos.y, pos.z) * rotation(degrees) * scaling(scale.x, scale.y, scale.z);
}

// The right operand acts on a point first, so a parent's matrix goes on the left of its child's.
Transform2D operator*(const Transform2D& l, const Transform2D& r) {
    Transform2D t;
    t.a = l.a * r.a + l.c * r.b;
    t.b = l.b * r.a + l.d * r.b;
    t.c = l.a * r.c + l.c * r.d;
    t.d = l.b * r.c + l.d * r.d;
    t.tx = l.a * r.tx + l.c * r.ty + l.tx;
    t.ty = l.b * r.tx + l.d * r.ty + l.ty;
    t.sz = l.sz * r.sz;
    t.tz = l.sz * r.tz + l.tz;
    return t;
}

std::optional<Transform2D> Transform2D::inverse() const {
    float det = determinant();
    // A determinant that overflowed or became NaN is refused like a zero one, before any division.
    if (det == 0 || sz == 0 || !std::isfinite(det)) return std::nullopt;
    Transform2D t;
    t.a = d / det;
    t.b = -b / det;
    t.c = -c / det;
    t.d = a / det;
    // Uses the linear part already inverted in t, so those four terms must be set first.
    t.tx = -(t.a * tx + t.c * ty);
    t.ty = -(t.b * tx + t.d * ty);
    t.sz = 1 / sz;
    t.tz = -tz / sz;
    return t;
}

float normalizeDegrees(float degrees) {
    float r = std::fmod(degrees, 360.f);
    if (r < 0) r += 360.f;
    // A tiny negative remainder plus 360 can round to exactly 360, which has to wrap to 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

Decomposed decompose(const Transform2D& t) {
    Decomposed out;
    out.position = {t.tx, t.ty, t.tz};
    float len = std::hypot(t.a, t.b);
    float det = t.determinant();
    // The sign of the determinant goes to x. For a = -2, d = 3 and b = c = 0, det is -6, so sx =
    // -2, the angle is 0 and sy = -6 / -2 = 3.
    float sx = det < 0 ? -len : len;
    float angle = 0;
    if (len > 0) angle = std::atan2(t.b / sx, t.a / sx) / kDegToRad;
    // With a collapsed x axis there is no direction to measure, so the angle stays 0 and the y
    // scale is the plain length of the y axis.
    float sy = len > 0 ? det / sx : std::hypot(t.c, t.d);
    out.rotation = normalizeDegrees(angle);
    out.scale = {sx, sy, t.sz};
    return out;
}

} // namespace engine
