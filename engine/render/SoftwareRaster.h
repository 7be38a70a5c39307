#pragma once
// CPU drawing into 8-bit RGBA pixels (rows top first): solid and alpha-blended fills, and
// nearest-sampled, tinted, alpha-blended copies of images into axis-aligned rects. The
// offscreen renderer draws straight rects with it; blending is "over" (source alpha).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct RasterColor {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool opaqueWhite() const { return (r & g & b & a) == 255; }
};

// Target pixels, half-open: columns [x0, x1), rows [y0, y1).
struct PixelBounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// An image to copy from. alphaOnly: only the alpha bytes count, the colour is the tint's
// (glyph coverage).
struct RasterImage {
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
    bool opaque = false; // every alpha byte is 255
    bool alphaOnly = false;
};

// How one destination axis samples the image: target coordinates d0 and d1 (pixel edges,
// d0 < d1) show image coordinates s0 and s1 (texels, either order); texels are clamped to
// [lo, hi).
struct AxisMap {
    float d0 = 0, d1 = 0;
    float s0 = 0, s1 = 0;
    int lo = 0, hi = 0;
};

// What the texels a blit reads hold in alpha: all 0, all 255 (never for glyph coverage),
// or either.
enum class SampledAlpha { Mixed, Clear, Solid };

class SoftwareRaster {
  public:
    // pitch in bytes. The pixels are not owned.
    void attach(uint8_t* pixels, int width, int height, int pitch);
    PixelBounds bounds() const { return {0, 0, width_, height_}; }

    void clear(RasterColor c);
    // Sets the pixels of area (within the target) to c.
    void clear(RasterColor c, const PixelBounds& area);
    // The pixels whose centres lie in [x0, x1) x [y0, y1), within clip.
    void fill(const PixelBounds& clip, float x0, float y0, float x1, float y1, RasterColor c);
    void blit(const PixelBounds& clip, const AxisMap& x, const AxisMap& y, const RasterImage& image,
              RasterColor tint);

    // The alpha of the texels blit() can read with axes x and y; Mixed without looking when
    // there are more than maxTexels of them.
    static SampledAlpha sampledAlpha(const RasterImage& image, const AxisMap& x, const AxisMap& y,
                                     size_t maxTexels);
    // Whether blit() writes its pixels whatever was below them.
    static bool coversBelow(const RasterImage& image, RasterColor tint) {
        return image.opaque && !image.alphaOnly && tint.a == 255;
    }
    // Which pixels fill() or blit() would touch for edges a..b.
    static int firstCovered(float a);

  private:
    uint32_t* row(int y) const {
        return reinterpret_cast<uint32_t*>(pixels_ + static_cast<size_t>(y) * pitch_);
    }

    uint8_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, pitch_ = 0;
    std::vector<uint32_t> columns_; // per destination column of a blit: its texel's offset in a row
    std::vector<uint32_t> span_;    // a blit's source row, gathered and tinted
    struct Run {
        uint32_t start, length;
        bool repeat; // one texel over every column, else texels side by side
    };
    std::vector<Run> runs_; // the columns of a blit that covers what is below
};

} // namespace engine
