#pragma once
// Text that reads on a button face: the mean colour of a face picture, and the text colour
// kept when it contrasts enough with that face, else cream on a dark face or ink on a light
// one.
#include "engine/base/Math.h"
#include "engine/ui/Texture.h"

// Relative luminance (0 black .. 1 white) of a colour given as sRGB 0..1.
float Luminance(engine::Color c);
// (lighter + 0.05) / (darker + 0.05), 1 to 21.
float ContrastRatio(engine::Color a, engine::Color b);
// The mean colour of the picture's opaque pixels, tinted; the tint alone without a picture.
engine::Color MeanFaceColor(const engine::Sprite* face, engine::Color tint);
// `text` when it contrasts at least 4.5 : 1 with the face, else the better of cream and ink.
engine::Color ReadableTextColor(const engine::Sprite* face, engine::Color tint, engine::Color text);
