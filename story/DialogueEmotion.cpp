/*
 * Rounds a colour's three channels to 0..255 and matches them against a small table of emotions.
 */
#include "story/DialogueEmotion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// To 8 bits, ties to even, without a call: every shown line asks for its emotion.
int channel(float value) {
    // clamp would pass a NaN through, and casting that to int is undefined.
    if (std::isnan(value)) return 0;
    const float x = std::clamp(value, 0.0f, 1.0f) * 255.0f;
    int whole = static_cast<int>(x);
    const float rest = x - static_cast<float>(whole); // exact below 256
    // 0.5 gives 127.5, a tie on an odd 127, so 128; 126.5 would stay 126.
    if (rest > 0.5f || (rest == 0.5f && (whole & 1))) ++whole;
    return whole;
}

struct EmotionColor {
    EChEmotion emotion;
    int r, g, b;
};

// No two rows are within 38 of each other on all three channels, so at most one matches and their
// order has no effect.
constexpr std::array<EmotionColor, 4> kTable = {{
    {EChEmotion::Angry, 255, 0, 0},
    {EChEmotion::Happy, 0, 110, 20},
    {EChEmotion::Sad, 41, 6, 88},
    {EChEmotion::Surprised, 255, 134, 0},
}};

} // namespace

EChEmotion EmotionFromColor(const AJColor& color) {
    const int r = channel(color.r), g = channel(color.g), b = channel(color.b);
    for (const EmotionColor& entry : kTable)
        if (std::abs(entry.r - r) < 20 && std::abs(entry.g - g) < 20 && std::abs(entry.b - b) < 20)
            return entry.emotion;
    return EChEmotion::Standart;
}
