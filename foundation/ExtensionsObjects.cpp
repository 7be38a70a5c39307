// The screen-object and picture helpers of Extensions.
#include "foundation/Extensions.h"

#include "engine/core/Engine.h"
#include "engine/render/ImageOps.h"
#include "engine/ui/LayoutScheduler.h"
#include "engine/ui/RectTransform.h"

#include <cstring>

// Each inset setter wraps the object in a temporary RectTransform and hands the same object back,
// so calls can be nested around one rectangle.
engine::Object& Extensions::SetLeft(engine::Object& rect, float value) {
    engine::RectTransform(rect).setLeft(value);
    return rect;
}

engine::Object& Extensions::SetRight(engine::Object& rect, float value) {
    engine::RectTransform(rect).setRight(value);
    return rect;
}

engine::Object& Extensions::SetTop(engine::Object& rect, float value) {
    engine::RectTransform(rect).setTop(value);
    return rect;
}

engine::Object& Extensions::SetBottom(engine::Object& rect, float value) {
    engine::RectTransform(rect).setBottom(value);
    return rect;
}

void Extensions::DestroyAllChild(engine::Object& parent) {
    engine::destroyAllChildren(parent);
}

void Extensions::CalculateLayoutInput(engine::Object& group) {
    engine::calculateLayoutInput(group);
}

std::shared_ptr<engine::Texture> Extensions::CreateReadableTexture(const engine::Texture* picture) {
    if (!picture) return nullptr;
    // The copy takes over the source's name, so code that looks at names sees no difference.
    return std::make_shared<engine::Texture>(engine::readableCopy(*picture), picture->name());
}

// Cuts first and scales second: the centred area in the target's shape goes into `cut`, and only
// that is resized, so the picture is not stretched beyond the rounding of the cut.
std::shared_ptr<engine::Texture> Extensions::MyResize(const engine::Texture* picture, int width, int height) {
    if (!picture || width < 1 || height < 1 || picture->pixels().empty()) return nullptr;
    const engine::PixelBuffer& source = picture->pixels();
    const double ratio = static_cast<double>(width) / height;
    int x0 = 0, y0 = 0, w = source.width, h = source.height;
    // The margins are rounded toward zero, so the cut keeps any odd pixel.
    if (static_cast<double>(source.width) / source.height > ratio) {
        // A source wider than the target shape loses columns on both sides. For 401x200 to 100x100
        // the ratio is 1, x0 is 201 / 2 cut to 100, and w is 201.
        x0 = static_cast<int>((source.width - source.height * ratio) / 2);
        w = source.width - 2 * x0;
    } else {
        // The same for rows: 200x400 to 200x100 has ratio 2, so y0 is (400 - 100) / 2 = 150 and h
        // is 100.
        y0 = static_cast<int>((source.height - source.width / ratio) / 2);
        h = source.height - 2 * y0;
    }
    engine::PixelBuffer cut(w, h);
    // Copied row by row, because a row of the cut can be shorter than a source row; a pixel takes
    // 4 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(cut.at(0, y), source.at(x0, y0 + y), static_cast<size_t>(w) * 4);
    return std::make_shared<engine::Texture>(engine::resizePointSampled(cut, width, height), picture->name());
}
