#pragma once
// What a frame is drawn with: textured or filled quads with a colour and an optional
// clip rect, and laid-out text. Coordinates are screen pixels with y up; backends flip
// once. Pixels read back are rows top first.
#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Transform2D.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {

struct DrawQuad {
    std::array<Vec2, 4> corners;            // bottom-left, top-left, top-right, bottom-right
    std::array<Vec2, 4> uv;                 // per corner, 0..1 with v from the texture's top row
    std::shared_ptr<const Texture> texture; // null: filled with the colour
    Color color;
    std::optional<Rect> clip; // axis-aligned, screen pixels
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual Vec2 outputSize() const = 0;
    virtual void beginFrame(Color clear) = 0;
    virtual void drawQuad(const DrawQuad& quad) = 0;
    // Draws the visible glyphs of `text` (laid out in a rect's own space) through
    // `toScreen`, each glyph's colour with its alpha times `alpha`.
    virtual void drawText(const TextLayoutResult& text, std::string_view font, const Transform2D& toScreen,
                          float alpha, const std::optional<Rect>& clip) = 0;
    virtual Result<PixelBuffer> readPixels() = 0;
    virtual void endFrame() = 0;
};

} // namespace engine
