#include "engine/render/RasterCommands.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

// Covering commands a command is cut against, and the pieces it may be cut into: past
// these, what is left is drawn as it is (only more pixels are drawn than needed).
constexpr size_t kMaxCovering = 64;
constexpr size_t kMaxPieces = 32;
// Texels looked at, at most, to find a copy's source all clear or all solid.
constexpr size_t kMaxSampledTexels = 16384;

PixelBounds intersect(const PixelBounds& a, const PixelBounds& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The clip cut to the pixels edges a..b (along each axis) can touch.
PixelBounds covered(const PixelBounds& clip, float x0, float y0, float x1, float y1) {
    return intersect(clip, {SoftwareRaster::firstCovered(x0), SoftwareRaster::firstCovered(y0),
                            SoftwareRaster::firstCovered(x1), SoftwareRaster::firstCovered(y1)});
}

bool overlaps(const PixelBounds& a, const PixelBounds& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Appends the parts of p outside o: whole rows above and below it, then the sides.
void subtract(const PixelBounds& p, const PixelBounds& o, std::vector<PixelBounds>& out) {
    if (!overlaps(p, o)) {
        out.push_back(p);
        return;
    }
    if (p.y0 < o.y0) out.push_back({p.x0, p.y0, p.x1, o.y0});
    if (o.y1 < p.y1) out.push_back({p.x0, o.y1, p.x1, p.y1});
    const int y0 = std::max(p.y0, o.y0), y1 = std::min(p.y1, o.y1);
    if (p.x0 < o.x0) out.push_back({p.x0, y0, o.x0, y1});
    if (o.x1 < p.x1) out.push_back({o.x1, y0, p.x1, y1});
}

} // namespace

void RasterCommandList::add(Command c) {
    const auto part = static_cast<uint32_t>(parts_.size());
    parts_.push_back(c.clip);
    rows_.push_back({c.clip.y0, c.clip.y1, part, 1});
    commands_.push_back(std::move(c));
}

void RasterCommandList::clear(RasterColor c) {
    add({Kind::Clear, true, c, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {}, {}, {}, nullptr});
}

void RasterCommandList::fill(const PixelBounds& clip, float x0, float y0, float x1, float y1, RasterColor c) {
    const PixelBounds area = covered(clip, x0, y0, x1, y1);
    if (c.a == 0 || area.empty()) return;
    add({Kind::Fill, c.a == 255, c, area, AxisMap{x0, x1, 0, 0, 0, 0}, AxisMap{y0, y1, 0, 0, 0, 0}, {}, nullptr});
}

void RasterCommandList::blit(const PixelBounds& clip, const AxisMap& x, const AxisMap& y,
                             const RasterImage& image, RasterColor tint, std::shared_ptr<const void> keep) {
    const PixelBounds area = covered(clip, x.d0, y.d0, x.d1, y.d1);
    if (tint.a == 0 || area.empty() || !image.rgba || x.hi <= x.lo || y.hi <= y.lo) return;
    // A piece of an image (a sliced sprite's centre) may be all clear or all solid, though
    // the whole image is neither; looked at only where that costs less than drawing it.
    const size_t pixels = static_cast<size_t>(area.x1 - area.x0) * static_cast<size_t>(area.y1 - area.y0);
    RasterImage seen = image;
    switch (SoftwareRaster::sampledAlpha(image, x, y, std::min(pixels, kMaxSampledTexels))) {
    case SampledAlpha::Clear:
        return;
    case SampledAlpha::Solid:
        seen.opaque = true;
        break;
    case SampledAlpha::Mixed:
        break;
    }
    add({Kind::Blit, SoftwareRaster::coversBelow(seen, tint), tint, area, x, y, seen, std::move(keep)});
}

void RasterCommandList::dropCovered() {
    // Back to front: each command is cut against the covering ones drawn after it.
    covering_.clear();
    kept_.clear();
    for (size_t i = commands_.size(); i-- > 0;) {
        Rows& rows = rows_[i];
        pieces_.assign(parts_.begin() + rows.firstPart, parts_.begin() + rows.firstPart + rows.parts);
        for (const PixelBounds& o : covering_) {
            if (pieces_.empty()) break;
            if (std::none_of(pieces_.begin(), pieces_.end(), [&](const PixelBounds& p) { return overlaps(p, o); }))
                continue;
            cut_.clear();
            for (const PixelBounds& p : pieces_)
                subtract(p, o, cut_);
            // Too fine a cut is not taken; a later covering rect may still take whole pieces.
            if (cut_.size() <= kMaxPieces) pieces_.swap(cut_);
        }
        rows = {INT_MAX, INT_MIN, static_cast<uint32_t>(kept_.size()), static_cast<uint32_t>(pieces_.size())};
        for (const PixelBounds& p : pieces_) {
            rows.first = std::min(rows.first, p.y0);
            rows.end = std::max(rows.end, p.y1);
        }
        if (pieces_.empty()) rows.first = rows.end = 0;
        kept_.insert(kept_.end(), pieces_.begin(), pieces_.end());
        // One wholly covered itself covers nothing the later ones do not; the ones it
        // covers are not needed any more.
        if (!commands_[i].covers || pieces_.empty()) continue;
        const PixelBounds& o = commands_[i].clip;
        std::erase_if(covering_, [&](const PixelBounds& r) {
            return r.x0 >= o.x0 && r.y0 >= o.y0 && r.x1 <= o.x1 && r.y1 <= o.y1;
        });
        if (covering_.size() < kMaxCovering) covering_.push_back(o);
    }
    parts_.swap(kept_);
}

void RasterCommandList::replay(SoftwareRaster& raster, const PixelBounds& band) const {
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Rows& rows = rows_[i];
        if (rows.end <= band.y0 || rows.first >= band.y1) continue;
        const Command& c = commands_[i];
        for (uint32_t k = rows.firstPart; k < rows.firstPart + rows.parts; ++k) {
            const PixelBounds clip = intersect(parts_[k], band);
            if (clip.empty()) continue;
            if (c.kind == Kind::Clear)
                raster.clear(c.colour, clip);
            else if (c.kind == Kind::Fill)
                raster.fill(clip, c.x.d0, c.y.d0, c.x.d1, c.y.d1, c.colour);
            else
                raster.blit(clip, c.x, c.y, c.image, c.colour);
        }
    }
}

} // namespace engine
