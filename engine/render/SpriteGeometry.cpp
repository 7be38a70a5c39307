/*
 * Cuts an image's rectangle into local quads, each pairing a target rect with the sprite texels it
 * shows. The stretched, sliced and filled variants are alternatives that share no state. Their
 * results then go one at a time through toDrawQuad, which applies the transform and turns texels
 * into texture coordinates.
 */
#include "engine/render/SpriteGeometry.h"

#include "engine/ui/RectMath.h"

#include <algorithm>

namespace engine {

namespace {

Rect spriteRect(const Sprite* s) {
    // The unit rect is only a placeholder: toDrawQuad reads the source only when there is a
    // texture.
    return s ? s->rect : Rect{0, 0, 1, 1};
}

} // namespace

std::vector<LocalQuad> simpleQuads(const Rect& rect, const Sprite* sprite, bool preserveAspect) {
    Rect r = rect;
    Rect src = spriteRect(sprite);
    // Zero sizes would divide by zero below, so they keep the full rect. A 50x50 sprite in a
    // 200x100 rect becomes 100 wide, moved right by 50.
    if (preserveAspect && sprite && src.w > 0 && src.h > 0 && rect.w > 0 && rect.h > 0) {
        float aspect = src.w / src.h;
        if (rect.w / rect.h > aspect) {
            r.w = rect.h * aspect;
            r.x = rect.x + (rect.w - r.w) / 2;
        } else {
            r.h = rect.w / aspect;
            r.y = rect.y + (rect.h - r.h) / 2;
        }
    }
    return {{r, src}};
}

std::vector<LocalQuad> slicedQuads(const Rect& rect, const Sprite& sprite, bool fillCenter) {
    const SpriteBorder& b = sprite.border;
    Rect src = sprite.rect;
    float l = b.left, r = b.right, bo = b.bottom, t = b.top;
    // Borders wider than the rect shrink in proportion so that columns don't overlap: 30 and 10 in
    // a width of 20 become 15 and 5. The source borders stay whole, so the corners are squeezed,
    // not cropped.
    if (l + r > rect.w && l + r > 0) {
        float k = rect.w / (l + r);
        l *= k;
        r *= k;
    }
    if (bo + t > rect.h && bo + t > 0) {
        float k = rect.h / (bo + t);
        bo *= k;
        t *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + bo, rect.yMax() - t, rect.yMax()};
    const float us[4] = {src.x, src.x + b.left, src.xMax() - b.right, src.xMax()};
    const float vs[4] = {src.y, src.y + b.bottom, src.yMax() - b.top, src.yMax()};
    std::vector<LocalQuad> out;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            Rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (q.w <= 0 || q.h <= 0) continue;
            out.push_back({q, Rect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}});
        }
    }
    return out;
}

// Target and source are cut by the same fraction, so the image is revealed rather than squashed.
// Origin 1 keeps the xMax or yMax edge: a quarter of 0..100 is 75..100.
std::vector<LocalQuad> filledQuads(const Rect& rect, const Sprite* sprite, FillMethod method, int origin,
                                   float amount) {
    float a = clamp01(amount);
    if (a <= 0) return {};
    Rect r = rect, s = spriteRect(sprite);
    if (method == FillMethod::Horizontal) {
        r.w *= a;
        s.w *= a;
        if (origin == 1) {
            r.x = rect.xMax() - r.w;
            s.x = spriteRect(sprite).xMax() - s.w;
        }
    } else {
        r.h *= a;
        s.h *= a;
        if (origin == 1) {
            r.y = rect.yMax() - r.h;
            s.y = spriteRect(sprite).yMax() - s.h;
        }
    }
    return {{r, s}};
}

DrawQuad toDrawQuad(const LocalQuad& q, const Transform2D& toScreen, const Sprite* sprite, Color color,
                    const std::optional<Rect>& clip) {
    DrawQuad d;
    d.corners = rectmath::worldCorners(q.rect, toScreen);
    d.color = color;
    d.clip = clip;
    if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
        d.texture = sprite->texture;
        float tw = static_cast<float>(sprite->texture->width()),
              th = static_cast<float>(sprite->texture->height());
        float u0 = q.source.x / tw, u1 = q.source.xMax() / tw;
        // Source y runs opposite to v: in a texture 100 high, y 0..25 gives vBottom 1 and vTop
        // 0.75.
        float vTop = 1 - q.source.yMax() / th, vBottom = 1 - q.source.y / th;
        d.uv = {Vec2{u0, vBottom}, Vec2{u0, vTop}, Vec2{u1, vTop}, Vec2{u1, vBottom}};
    }
    return d;
}

} // namespace engine
