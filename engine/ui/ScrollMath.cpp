/*
 * Stateless one-axis scroll formulas on plain floats. Positions and sizes must share one space and
 * unit, and the caller keeps any velocity between frames.
 */
#include "engine/ui/ScrollMath.h"

#include <cmath>

namespace engine::scrollmath {

float normalizedPosition(float viewMin, float viewSize, float contentMin, float contentSize, float fitValue) {
    float range = contentSize - viewSize;
    if (range <= 0) return fitValue;
    return (viewMin - contentMin) / range;
}

// Inverse of normalizedPosition: with a view of 100 at 0 and content of 300, 0.25 puts the content
// min at -50.
float contentMinFor(float normalized, float viewMin, float viewSize, float contentMin, float contentSize) {
    float range = contentSize - viewSize;
    if (range <= 0) return contentMin;
    return viewMin - normalized * range;
}

// The pull grows ever more slowly and stays below viewSize: an overshoot of 100 in a view of 100
// moves about 35.5.
float rubberDelta(float o, float viewSize) {
    if (viewSize <= 0 || o == 0) return 0;
    float sign = o > 0 ? 1.f : -1.f;
    return (1 - 1 / (std::fabs(o) * 0.55f / viewSize + 1)) * viewSize * sign;
}

float boundsOffset(float viewMin, float viewSize, float contentMin, float contentSize) {
    float viewMax = viewMin + viewSize, contentMax = contentMin + contentSize;
    if (contentSize <= viewSize) {
        // Fitting content stays against the view's top (max) edge, as lists read top-down.
        return viewMax - contentMax;
    }
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0;
}

// The power of dt makes the decay independent of frame rate.
float decayVelocity(float velocity, float dt) {
    float v = velocity * std::pow(0.135f, dt);
    return std::fabs(v) < 1 ? 0 : v;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = smoothTime < 1e-4f ? 1e-4f : smoothTime;
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A rational approximation of e^-x. The floor on smoothTime keeps omega finite.
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

} // namespace engine::scrollmath
