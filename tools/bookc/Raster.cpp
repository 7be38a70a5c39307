/*
 * Draws simple RGBA pictures in memory: shapes, gradients, small text and copies of other images.
 * The drawing methods end in set, which drops pixels outside the image, so callers may draw across
 * the edges. Colours replace what was there, alpha included; nothing is blended. colorFor and
 * contrastOf choose matching colours for a name and for the text on it.
 */
#include "tools/bookc/Raster.h"

#include "tools/bookc/Ids.h"

#include <cctype>
#include <cmath>
#include <map>

namespace bookc {

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t(width) * height * 4) {
    fillRect(0, 0, width, height, fill);
}

// Does no range check, unlike set, so x and y must lie inside the image.
Rgba Image::at(int x, int y) const {
    size_t i = (size_t(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

// Pixels are stored row by row, four bytes each: in an image 10 wide, the pixel (2, 1) starts at
// byte 48.
void Image::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = (size_t(y) * width_ + x) * 4;
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
}

void Image::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            set(xx, yy, c);
}

// The box spans the centre and the radius on both sides, so a radius of 3 covers up to 7 pixels.
void Image::fillEllipse(int cx, int cy, int rx, int ry, Rgba c) {
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if (double(x) * x / (double(rx) * rx) + double(y) * y / (double(ry) * ry) <= 1.0)
                set(cx + x, cy + y, c);
}

void Image::verticalGradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < height_; ++y) {
        // Runs from 0 on the first row to 1 on the last; with three rows it is 0, 0.5 and 1. A
        // single row takes the top colour, which avoids dividing by zero.
        double t = height_ > 1 ? double(y) / (height_ - 1) : 0;
        auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
        fillRect(0, y, width_, 1,
                 {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)});
    }
}

namespace {
// 3x5 glyphs, rows top to bottom, "#" set.
const std::map<char, const char*>& glyphs() {
    // Each glyph must have exactly 15 characters, since drawText reads indexes 0 to 14 without
    // checking.
    static const std::map<char, const char*> g = {
        {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"},
        {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
        {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},
        {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
        {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."},
        {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"},
        {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
        {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
        {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"},
        {'1', ".#.##..#..#.###"}, {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."},
        {'4', "#.##.####..#..#"}, {'5', "####..##...###."}, {'6', ".###..####.####"},
        {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
        {'_', "............###"}, {'.', ".............#."}, {'-', "......###......"},
        {'/', "..#..#.#.#..#.."}, {',', "..........#.#.."}, {':', "....#.....#...."},
    };
    return g;
}
} // namespace

// Lower case is drawn as upper case, and a character without a glyph leaves a gap. The pen moves
// four columns, three for the glyph and one for space: at scale 2, the second letter starts 8
// pixels on.
void Image::drawText(int x, int y, const std::string& text, Rgba c, int scale) {
    int pen = x;
    for (char raw : text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes above 127 may be.
        auto it = glyphs().find(static_cast<char>(std::toupper(static_cast<unsigned char>(raw))));
        if (it != glyphs().end())
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (it->second[row * 3 + col] == '#')
                        fillRect(pen + col * scale, y + row * scale, scale, scale, c);
        pen += 4 * scale;
    }
}

// Transparent source pixels also overwrite the target.
void Image::blit(const Image& source, int x, int y) {
    for (int yy = 0; yy < source.height(); ++yy)
        for (int xx = 0; xx < source.width(); ++xx)
            set(x + xx, y + yy, source.at(xx, yy));
}

// The same name gives the same colour. Saturation and brightness stay between 0.55 or 0.6 and
// 0.94, so no colour is grey or very dark. Hue 120 with the lowest of both gives c 0.33 and m
// 0.27, hence the colour 69, 153, 69.
Rgba colorFor(const std::string& name, uint8_t alpha) {
    uint64_t h = hash64(name);
    // HSV with full saturation bands, so neighbours in a list still differ.
    double hue = double(h % 360), s = 0.55 + double((h >> 12) % 40) / 100.0,
           v = 0.6 + double((h >> 20) % 35) / 100.0;
    double c = v * s, hp = hue / 60.0, x = c * (1 - std::abs(std::fmod(hp, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    auto to8 = [m](double v) { return static_cast<uint8_t>((v + m) * 255.0 + 0.5); };
    return {to8(r), to8(g), to8(b), alpha};
}

// Weighs green most and blue least, and ignores alpha. Pure red comes to 76 and gets light text;
// yellow comes to 229 and gets dark text.
Rgba contrastOf(Rgba c) {
    int luma = (c.r * 3 + c.g * 6 + c.b) / 10;
    return luma > 128 ? Rgba{20, 20, 30, 255} : Rgba{250, 250, 245, 255};
}

} // namespace bookc
