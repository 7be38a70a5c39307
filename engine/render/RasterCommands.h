#pragma once
// The offscreen frame's raster draws, recorded in order so that they can be replayed band
// by band: each band of rows gets every command with its clip cut to the band, which
// gives the same pixels as drawing the list once over the whole target.
#include "engine/render/SoftwareRaster.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RasterCommandList {
  public:
    void clear(RasterColor c);
    void fill(const PixelBounds& clip, float x0, float y0, float x1, float y1, RasterColor c);
    // keep: what owns the image's pixels, held until the list is reset. A copy whose texels
    // are all clear is not recorded.
    void blit(const PixelBounds& clip, const AxisMap& x, const AxisMap& y, const RasterImage& image,
              RasterColor tint, std::shared_ptr<const void> keep);

    // Leaves out of every command the pixels that a later command writes whatever is below
    // them (an opaque fill or copy, a clear), so those pixels are drawn once. The frame's
    // pixels stay the same; call it once the list is complete, before replaying it.
    void dropCovered();

    bool empty() const { return commands_.empty(); }
    // Draws every command into the rows of band.
    void replay(SoftwareRaster& raster, const PixelBounds& band) const;
    // Forgets the commands (and lets go of their images).
    void reset() {
        commands_.clear();
        rows_.clear();
        parts_.clear();
    }

  private:
    enum class Kind : uint8_t { Clear, Fill, Blit };
    struct Command {
        Kind kind;
        bool covers; // writes every pixel of its clip whatever was below
        RasterColor colour;
        PixelBounds clip;
        AxisMap x, y; // a fill's edges are x.d0..x.d1, y.d0..y.d1
        RasterImage image;
        std::shared_ptr<const void> keep;
    };
    void add(Command c);

    std::vector<Command> commands_;
    // The rows each command can touch and the rects of its clip it still draws (parts_
    // [firstPart, firstPart + parts)), apart, so that a band passes over the others quickly.
    struct Rows {
        int first, end;
        uint32_t firstPart, parts;
    };
    std::vector<Rows> rows_;
    std::vector<PixelBounds> parts_;
    // dropCovered()'s working lists, kept for their capacity.
    std::vector<PixelBounds> covering_, pieces_, cut_, kept_;
};

} // namespace engine
