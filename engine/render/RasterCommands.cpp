#include "engine/render/RasterCommands.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

PixelBounds intersect(const PixelBounds& a, const PixelBounds& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The clip cut to the pixels edges a..b (along each axis) can touch.
PixelBounds covered(const PixelBounds& clip, float x0, float y0, float x1, float y1) {
    return intersect(clip, {SoftwareRaster::firstCovered(x0), SoftwareRaster::firstCovered(y0),
                            SoftwareRaster::firstCovered(x1), SoftwareRaster::firstCovered(y1)});
}

} // namespace

void RasterCommandList::add(Command c, int firstRow, int endRow) {
    commands_.push_back(std::move(c));
    rows_.push_back({firstRow, endRow});
}

void RasterCommandList::clear(RasterColor c) {
    add({Kind::Clear, c, {}, {}, {}, {}, nullptr}, INT_MIN, INT_MAX);
}

void RasterCommandList::fill(const PixelBounds& clip, float x0, float y0, float x1, float y1, RasterColor c) {
    const PixelBounds area = covered(clip, x0, y0, x1, y1);
    if (c.a == 0 || area.empty()) return;
    add({Kind::Fill, c, area, AxisMap{x0, x1, 0, 0, 0, 0}, AxisMap{y0, y1, 0, 0, 0, 0}, {}, nullptr}, area.y0,
        area.y1);
}

void RasterCommandList::blit(const PixelBounds& clip, const AxisMap& x, const AxisMap& y,
                             const RasterImage& image, RasterColor tint, std::shared_ptr<const void> keep) {
    const PixelBounds area = covered(clip, x.d0, y.d0, x.d1, y.d1);
    if (tint.a == 0 || area.empty()) return;
    add({Kind::Blit, tint, area, x, y, image, std::move(keep)}, area.y0, area.y1);
}

void RasterCommandList::replay(SoftwareRaster& raster, const PixelBounds& band) const {
    for (size_t i = 0; i < commands_.size(); ++i) {
        if (rows_[i].end <= band.y0 || rows_[i].first >= band.y1) continue;
        const Command& c = commands_[i];
        if (c.kind == Kind::Clear) {
            raster.clear(c.colour, band);
            continue;
        }
        const PixelBounds clip = intersect(c.clip, band);
        if (clip.empty()) continue;
        if (c.kind == Kind::Fill)
            raster.fill(clip, c.x.d0, c.y.d0, c.x.d1, c.y.d1, c.colour);
        else
            raster.blit(clip, c.x, c.y, c.image, c.colour);
    }
}

} // namespace engine
