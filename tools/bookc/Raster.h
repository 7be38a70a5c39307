#pragma once
// A small RGBA picture with the few drawing operations the placeholder art needs.
#include <cstdint>
#include <string>
#include <vector>

namespace bookc {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class Image {
  public:
    Image() = default;
    Image(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Rgba at(int x, int y) const;

    void set(int x, int y, Rgba c);
    void fillRect(int x, int y, int w, int h, Rgba c);
    void fillEllipse(int cx, int cy, int rx, int ry, Rgba c);
    void verticalGradient(Rgba top, Rgba bottom);
    // Upper-case block letters, 3x5 cells scaled by `scale`; unknown characters are blank.
    void drawText(int x, int y, const std::string& text, Rgba c, int scale = 1);
    static int textWidth(const std::string& text, int scale = 1) {
        return static_cast<int>(text.size()) * 4 * scale;
    }
    void blit(const Image& source, int x, int y);

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

// A colour of its own for every name, bright enough to tell layers apart.
Rgba colorFor(const std::string& name, uint8_t alpha = 255);
Rgba contrastOf(Rgba c);

} // namespace bookc
