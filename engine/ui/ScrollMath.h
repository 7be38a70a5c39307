#pragma once
// The maths of a scroll view along one axis: normalized position, the elastic pull beyond
// the bounds, inertia decay and the smoothing that brings the content back.
namespace engine::scrollmath {

// (view.min − content.min) / (content.size − view.size). When the content fits, 0 or 1 by
// the side it sits on (`fitValue`).
float normalizedPosition(float viewMin, float viewSize, float contentMin, float contentSize, float fitValue);
// The content min for a normalized position; the current min when the content fits.
float contentMinFor(float normalized, float viewMin, float viewSize, float contentMin, float contentSize);
// How far the content moves for an overshoot `o` in elastic mode.
float rubberDelta(float overshoot, float viewSize);
// How far the content lies outside the bounds (0 inside): positive when it must move up.
float boundsOffset(float viewMin, float viewSize, float contentMin, float contentSize);
// Velocity after a frame of inertia: scaled by 0.135^dt, zero below 1 unit/s.
float decayVelocity(float velocity, float dt);
// Critically damped approach to `target` (the usual smooth-damp), updating `velocity`.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

} // namespace engine::scrollmath
