/*
 * Picks a text colour by measuring the face under it. MeanFaceColor averages the sprite's pixels
 * and applies the tint, Luminance weighs the linearised channels, and ContrastRatio compares two
 * luminances. ReadableTextColor joins these steps and changes the caller's colour only when the
 * contrast is too low.
 */
#include "reading/FaceContrast.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr engine::Color kCream{0xF6 / 255.0f, 0xE7 / 255.0f, 0xC1 / 255.0f, 1};
constexpr engine::Color kInk{0x2A / 255.0f, 0x22 / 255.0f, 0x38 / 255.0f, 1};
constexpr float kReadable = 4.5f;

// Undoes the sRGB curve, since luminance is a sum of linear light: 0.5 becomes about 0.214.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

} // namespace

float Luminance(engine::Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ContrastRatio(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    // The order of the colours doesn't matter; white and black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color MeanFaceColor(const engine::Sprite* face, engine::Color tint) {
    if (!face || !face->texture) return tint;
    const engine::PixelBuffer& pixels = face->texture->pixels();
    // The sprite's region, y counted from the texture's bottom; every other pixel of a
    // large face is enough for a mean.
    const int x0 = static_cast<int>(face->rect.x), x1 = static_cast<int>(face->rect.x + face->rect.w);
    const int bottom = static_cast<int>(face->rect.y), top = static_cast<int>(face->rect.y + face->rect.h);
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = std::max(0, bottom); y < std::min(pixels.height, top); y += 2)
        for (int x = std::max(0, x0); x < std::min(pixels.width, x1); x += 2) {
            // Buffer rows run from the top, so with a height of 100, y = 0 reads row 99.
            const uint8_t* p = pixels.at(x, pixels.height - 1 - y);
            const double a = p[3] / 255.0;
            r += p[0] / 255.0 * a;
            g += p[1] / 255.0 * a;
            b += p[2] / 255.0 * a;
            weight += a;
        }
    // Alpha is the weight, so a fully transparent region has no mean and would divide by zero.
    if (weight <= 0) return tint;
    return {static_cast<float>(r / weight) * tint.r, static_cast<float>(g / weight) * tint.g,
            static_cast<float>(b / weight) * tint.b, 1};
}

engine::Color ReadableTextColor(const engine::Sprite* face, engine::Color tint, engine::Color text) {
    const engine::Color under = MeanFaceColor(face, tint);
    if (ContrastRatio(text, under) >= kReadable) return text;
    return ContrastRatio(kCream, under) >= ContrastRatio(kInk, under) ? kCream : kInk;
}
