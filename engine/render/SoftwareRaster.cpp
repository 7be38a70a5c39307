// Pixel loops of the CPU drawing path. Pixels are handled as 32-bit words with two 8-bit
// channels per multiply (red and blue, green and alpha), so that the blends vectorise.
#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

static_assert(std::endian::native == std::endian::little, "pixel words assume R in the low byte");

namespace {

constexpr uint32_t kLanes = 0x00FF00FF;
constexpr uint32_t kHalf = 0x00800080; // rounding, per lane

uint32_t pack(RasterColor c) {
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

// x * y / 255, rounded, for bytes.
uint32_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Each 16-bit lane of a sum of products divided by 255, rounded (kHalf already added).
uint32_t divideLanes(uint32_t v) {
    return ((v + ((v >> 8) & kLanes)) >> 8) & kLanes;
}

// d under a source whose lanes are premultiplied (sRB = (r, b) * a + kHalf,
// sGA = (g, 255) * a + kHalf) with inv = 255 - a.
uint32_t over(uint32_t d, uint32_t sRB, uint32_t sGA, uint32_t inv) {
    const uint32_t rb = (d & kLanes) * inv + sRB;
    const uint32_t ga = ((d >> 8) & kLanes) * inv + sGA;
    return divideLanes(rb) | divideLanes(ga) << 8;
}

uint32_t over(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const uint32_t sRB = (s & kLanes) * a + kHalf;
    const uint32_t sGA = (((s >> 8) & 0xFF) | 0x00FF0000) * a + kHalf;
    return over(d, sRB, sGA, 255 - a);
}

uint32_t modulate(uint32_t s, RasterColor t) {
    return mul255(s & 0xFF, t.r) | mul255((s >> 8) & 0xFF, t.g) << 8 | mul255((s >> 16) & 0xFF, t.b) << 16 |
           mul255(s >> 24, t.a) << 24;
}

uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

#ifdef __SSE2__
// Four destination pixels under four straight-alpha source pixels.
__m128i over4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(255);
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    // The alpha channel blends as a source value of 255.
    const __m128i sc = _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    auto half8 = [&](__m128i dd, __m128i ss, __m128i aa) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(ss, aa), _mm_mullo_epi16(dd, _mm_sub_epi16(full, aa)));
        t = _mm_add_epi16(t, half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i lo =
        half8(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(sc, zero), _mm_unpacklo_epi8(a, zero));
    const __m128i hi =
        half8(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(sc, zero), _mm_unpackhi_epi8(a, zero));
    return _mm_packus_epi16(lo, hi);
}

// Four pixels of d under four straight-alpha source pixels; clear ones leave d as it is and
// solid ones replace it, which is what the blend gives for them.
void over4(uint32_t* d, __m128i s) {
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i alpha = _mm_and_si128(s, alphaBits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) return;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
        return;
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), over4(dv, s));
}
#endif

// d[i] under the source pixels s (bytes, any alignment).
void overSpan(uint32_t* d, const uint8_t* s, size_t n) {
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4)
        over4(d + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4)));
#endif
    for (; i < n; ++i)
        d[i] = over(d[i], load(s + i * 4));
}

void overSpan(uint32_t* d, const uint32_t* s, size_t n) {
    overSpan(d, reinterpret_cast<const uint8_t*>(s), n);
}

// d[i] under the tint's colour with the alpha of the pixels s (bytes) times the tint's.
void coverageSpan(uint32_t* d, const uint8_t* s, size_t n, RasterColor tint) {
    const uint32_t colour = pack(tint) & 0x00FFFFFF;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i scale = _mm_set1_epi16(tint.a);
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 4 <= n; i += 4) {
        __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4)), 24);
        if (tint.a != 255) {
            // a * tint.a / 255 in 16-bit lanes (the values fit the low half of each word).
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, scale), half);
            a = _mm_and_si128(_mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8),
                              _mm_set1_epi32(0xFF));
        }
        over4(d + i, _mm_or_si128(rgb, _mm_slli_epi32(a, 24)));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t a = tint.a == 255 ? s[i * 4 + 3] : mul255(s[i * 4 + 3], tint.a);
        d[i] = over(d[i], colour | a << 24);
    }
}

// d[i] under one translucent colour.
void overConstant(uint32_t* d, uint32_t s, size_t n) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i sv = _mm_set1_epi32(static_cast<int>(s));
    for (; i + 4 <= n; i += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), over4(dv, sv));
    }
#endif
    for (; i < n; ++i)
        d[i] = over(d[i], s);
}

PixelBounds intersect(const PixelBounds& a, const PixelBounds& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// floor() for the clamped range, without a call into the maths library.
int floorToInt(float v) {
    const float c = std::clamp(v, -1e8f, 1e8f);
    const int t = static_cast<int>(c); // towards zero
    return t - (static_cast<float>(t) > c);
}

// The alpha of the pixels s: all 0, all 255, or either.
SampledAlpha spanAlpha(const uint32_t* s, size_t n) {
    uint32_t all = 0xFFFFFFFFu, any = 0;
    size_t i = 0;
#ifdef __SSE2__
    __m128i allV = _mm_set1_epi32(-1), anyV = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        allV = _mm_and_si128(allV, v);
        anyV = _mm_or_si128(anyV, v);
    }
    alignas(16) uint32_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), allV);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), anyV);
    for (int k = 0; k < 4; ++k) {
        all &= lanes[k];
        any |= lanes[4 + k];
    }
#endif
    for (; i < n; ++i) {
        all &= s[i];
        any |= s[i];
    }
    if ((any >> 24) == 0) return SampledAlpha::Clear;
    return (all >> 24) == 255 ? SampledAlpha::Solid : SampledAlpha::Mixed;
}

} // namespace

int SoftwareRaster::firstCovered(float a) {
    return static_cast<int>(std::ceil(std::clamp(a, -1e8f, 1e8f) - 0.5f));
}

SampledAlpha SoftwareRaster::sampledAlpha(const RasterImage& image, const AxisMap& x, const AxisMap& y,
                                          size_t maxTexels) {
    if (image.opaque && !image.alphaOnly) return SampledAlpha::Solid;
    if (!image.rgba || x.hi <= x.lo || y.hi <= y.lo) return SampledAlpha::Mixed;
    const size_t columns = static_cast<size_t>(x.hi - x.lo);
    if (columns * static_cast<size_t>(y.hi - y.lo) > maxTexels) return SampledAlpha::Mixed;
    uint8_t any = 0, all = 255;
    for (int r = y.lo; r < y.hi; ++r) {
        const uint8_t* a = image.rgba + (static_cast<size_t>(r) * image.width + x.lo) * 4 + 3;
        for (size_t i = 0; i < columns; ++i) {
            any |= a[i * 4];
            all &= a[i * 4];
        }
        if (any != 0 && (all != 255 || image.alphaOnly)) return SampledAlpha::Mixed;
    }
    if (any == 0) return SampledAlpha::Clear;
    return all == 255 && !image.alphaOnly ? SampledAlpha::Solid : SampledAlpha::Mixed;
}

void SoftwareRaster::attach(uint8_t* pixels, int width, int height, int pitch) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    pitch_ = pitch;
}

void SoftwareRaster::clear(RasterColor c) {
    clear(c, bounds());
}

void SoftwareRaster::clear(RasterColor c, const PixelBounds& within) {
    const PixelBounds area = intersect(within, bounds());
    if (area.empty()) return;
    const uint32_t v = pack(c);
    for (int y = area.y0; y < area.y1; ++y)
        std::fill_n(row(y) + area.x0, area.x1 - area.x0, v);
}

void SoftwareRaster::fill(const PixelBounds& clip, float x0, float y0, float x1, float y1, RasterColor c) {
    if (c.a == 0) return;
    const PixelBounds area = intersect(
        intersect(clip, bounds()), {firstCovered(x0), firstCovered(y0), firstCovered(x1), firstCovered(y1)});
    if (area.empty()) return;
    const size_t n = static_cast<size_t>(area.x1 - area.x0);
    const uint32_t s = pack(c);
    if (c.a == 255) {
        for (int y = area.y0; y < area.y1; ++y)
            std::fill_n(row(y) + area.x0, n, s);
        return;
    }
    for (int y = area.y0; y < area.y1; ++y)
        overConstant(row(y) + area.x0, s, n);
}

void SoftwareRaster::blit(const PixelBounds& clip, const AxisMap& x, const AxisMap& y,
                          const RasterImage& image, RasterColor tint) {
    if (tint.a == 0 || !image.rgba || x.hi <= x.lo || y.hi <= y.lo || x.d1 <= x.d0 || y.d1 <= y.d0) return;
    const PixelBounds area = intersect(intersect(clip, bounds()), {firstCovered(x.d0), firstCovered(y.d0),
                                                                   firstCovered(x.d1), firstCovered(y.d1)});
    if (area.empty()) return;
    const size_t n = static_cast<size_t>(area.x1 - area.x0);

    // Texel of each column, sampled at the pixel's centre.
    columns_.resize(n);
    const float kx = (x.s1 - x.s0) / (x.d1 - x.d0);
    for (size_t i = 0; i < n; ++i) {
        const float u = x.s0 + (static_cast<float>(area.x0 + static_cast<int>(i)) + 0.5f - x.d0) * kx;
        columns_[i] = static_cast<uint32_t>(std::clamp(floorToInt(u), x.lo, x.hi - 1)) * 4;
    }
    // One texel per column, left to right (glyphs at their own size): rows are read as they are.
    bool direct = true;
    for (size_t i = 1; i < n && direct; ++i)
        direct = columns_[i] == columns_[i - 1] + 4;
    const float ky = (y.s1 - y.s0) / (y.d1 - y.d0);
    const size_t stride = static_cast<size_t>(image.width) * 4;
    const uint32_t* col = columns_.data();

    // Where the result does not depend on what is below, rows from the same texel row are
    // copies of the previous one; elsewhere the source row is gathered once and blended.
    const bool covers = coversBelow(image, tint);
    const bool white = tint.opaqueWhite();
    const uint32_t tintColour = pack(tint) & 0x00FFFFFF;
    auto texel = [&](const uint8_t* s, size_t i) -> uint32_t {
        if (image.alphaOnly) {
            const uint32_t a = s[col[i] + 3];
            return tintColour | (tint.a == 255 ? a : mul255(a, tint.a)) << 24;
        }
        const uint32_t v = load(s + col[i]);
        return white ? v : modulate(v, tint);
    };
    if (!covers) span_.resize(n);
    // The columns as runs of one texel repeated (a stretched image) or of texels side by
    // side (an image at about its own size): each run is one fill or one copy of the row.
    // Shrunk or mirrored images make runs of one column: those are read pixel by pixel.
    runs_.clear();
    bool useRuns = covers || !direct;
    for (size_t i = 0; i < n && useRuns;) {
        size_t j = i + 1;
        const bool repeat = j < n && col[j] == col[i];
        while (j < n && (repeat ? col[j] == col[i] : col[j] == col[j - 1] + 4))
            ++j;
        runs_.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(j - i), repeat});
        useRuns = runs_.size() * 4 <= n;
        i = j;
    }
    if (!useRuns) runs_.clear();
    // The source row's texels for every column, tinted, into out.
    auto gather = [&](const uint8_t* s, uint32_t* out) {
        if (runs_.empty())
            for (size_t i = 0; i < n; ++i)
                out[i] = texel(s, i);
        for (const Run& run : runs_) {
            if (run.repeat)
                std::fill_n(out + run.start, run.length, texel(s, run.start));
            else if (white && !image.alphaOnly)
                std::memcpy(out + run.start, s + col[run.start], run.length * 4);
            else
                for (size_t i = run.start; i < run.start + run.length; ++i)
                    out[i] = texel(s, i);
        }
    };
    int previousRow = -1;
    const uint32_t* previous = nullptr;
    // What the gathered source row holds: clear rows draw nothing, solid ones are copied.
    SampledAlpha spanKind = SampledAlpha::Mixed;
    for (int r = area.y0; r < area.y1; ++r) {
        const float v = y.s0 + (static_cast<float>(r) + 0.5f - y.d0) * ky;
        const int texelRow = std::clamp(floorToInt(v), y.lo, y.hi - 1);
        uint32_t* d = row(r) + area.x0;
        const uint8_t* s = image.rgba + static_cast<size_t>(texelRow) * stride;
        if (covers) {
            if (texelRow == previousRow) {
                std::memcpy(d, previous, n * 4);
                continue;
            }
            gather(s, d);
            previousRow = texelRow;
            previous = d;
            continue;
        }
        if (direct && image.alphaOnly) {
            coverageSpan(d, s + col[0], n, tint);
            continue;
        }
        if (direct && white) {
            overSpan(d, s + col[0], n);
            continue;
        }
        if (texelRow != previousRow) {
            gather(s, span_.data());
            spanKind = spanAlpha(span_.data(), n);
            previousRow = texelRow;
        }
        if (spanKind == SampledAlpha::Clear) continue;
        if (spanKind == SampledAlpha::Solid)
            std::memcpy(d, span_.data(), n * 4);
        else
            overSpan(d, span_.data(), n);
    }
}

} // namespace engine
