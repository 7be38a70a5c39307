#pragma once
// The screen as the units see it: its size and safe area in pixels, from the engine's UI
// system when there is one, else from the device.
#include "engine/base/Math.h"

namespace UIScreen {
engine::Vec2 Size();
// Pixels, origin at the bottom-left.
engine::Rect SafeArea();
} // namespace UIScreen
