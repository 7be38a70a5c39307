#pragma once
// The quads an image draws for its rect: simple (optionally keeping the sprite's aspect),
// nine-sliced, and filled horizontally or vertically by an amount.
#include "engine/render/Renderer.h"
#include "engine/ui/Texture.h"

#include <vector>

namespace engine {

// A piece of an image in the rect's own space, with its source region in texture pixels
// (y from the texture's bottom, as sprite rects are).
struct LocalQuad {
    Rect rect;
    Rect source;
};

std::vector<LocalQuad> simpleQuads(const Rect& rect, const Sprite* sprite, bool preserveAspect);
// Borders keep their size in canvas units; when the rect is smaller than two borders,
// both shrink in proportion.
std::vector<LocalQuad> slicedQuads(const Rect& rect, const Sprite& sprite, bool fillCenter = true);

enum class FillMethod { Horizontal, Vertical };
// origin 0 fills from the left/bottom, 1 from the right/top.
std::vector<LocalQuad> filledQuads(const Rect& rect, const Sprite* sprite, FillMethod method, int origin,
                                   float amount);

// Maps a local quad to the screen.
DrawQuad toDrawQuad(const LocalQuad& q, const Transform2D& toScreen, const Sprite* sprite, Color color,
                    const std::optional<Rect>& clip);

} // namespace engine
