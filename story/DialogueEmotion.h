#pragma once
// The speaker's emotion of a dialogue fragment, encoded in the fragment's colour.
#include "story/StorySeams.h"
#include "story/AJObj.h"

// Each channel to 8 bits (clamped, ties to even); the first emotion whose red, green and
// blue all lie within 19 of the colour wins; none gives Standart. Alpha is not compared.
EChEmotion EmotionFromColor(const AJColor& color);
