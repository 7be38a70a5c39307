/*
 * Draws a frame by one of two routes. With an offscreen surface, straight quads and glyphs are
 * recorded as raster commands and replayed in bands over its pixels, while turned or slanted ones
 * go through SDL's software renderer onto the same surface; for a window, SDL draws everything.
 * Since both offscreen routes write the same pixels, recorded commands are flushed before an SDL
 * draw and SDL's queue after it, which keeps the drawing order. Uploads, image views and glyph
 * pixels are cached across frames. A frame is beginFrame(), the draws, then endFrame().
 */
#include "engine/render/SdlRenderer.h"

#include "engine/render/ImageCodec.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Bands of about this many rows stay in a core's cache while every command is drawn into
// them; never thinner than the least, and at least two a thread to even out the work.
constexpr int kBandRows = 128;
constexpr int kMinBandRows = 16;
constexpr int kBandsPerThread = 2;

SDL_Color toSdl(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Goes through toSdl() so that both routes round a channel alike: 0.5 becomes lround(127.5) = 128
// in each.
RasterColor toRaster(Color c) {
    SDL_Color s = toSdl(c);
    return {s.r, s.g, s.b, s.a};
}

// Straight quads: every edge along an axis (in either corner order).
bool axisAligned(const std::array<Vec2, 4>& corners) {
    // Corner 0 has to share x with corner 1 and y with corner 3, so a mirrored quad passes but one
    // turned by a right angle does not, and takes the SDL route.
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
    return same(corners[0].x, corners[1].x) && same(corners[2].x, corners[3].x) &&
           same(corners[1].y, corners[2].y) && same(corners[0].y, corners[3].y);
}

} // namespace

// Takes over the renderer and the surface, which the destructor frees; the font library is only
// pointed to and has to outlive this object. A null target means drawing to a window, with no
// raster set up.
SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* target, FontLibrary* fonts, int rasterThreads)
    : renderer_(r), target_(target), fonts_(fonts) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!target_) return;
    uint8_t* pixels = static_cast<uint8_t*>(target_->pixels);
    raster_.attach(pixels, target_->w, target_->h, target_->pitch);
    // Each thread should have at least one band of the least height: a target of 40 rows allows 40
    // / 16 = 2 threads, however many were asked for.
    const int threads = std::clamp(rasterThreads, 1, std::max(1, target_->h / kMinBandRows));
    if (threads > 1) workers_ = std::make_unique<RasterWorkers>(threads);
    bandRasters_.resize(static_cast<size_t>(threads));
    for (SoftwareRaster& band : bandRasters_)
        band.attach(pixels, target_->w, target_->h, target_->pitch);
}

SdlRenderer::~SdlRenderer() {
    workers_.reset();
    // The order matters: SDL_DestroyRenderer frees the textures made with it, so they are
    // destroyed while it still exists, and the surface goes last because the renderer draws into
    // it.
    for (auto& [id, u] : textures_)
        SDL_DestroyTexture(u.texture);
    for (auto& [g, t] : glyphs_)
        SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

Result<std::unique_ptr<SdlRenderer>> SdlRenderer::createOffscreen(int width, int height, FontLibrary* fonts,
                                                                  int rasterThreads) {
    if (width < 1 || height < 1) return fail("offscreen size must be positive");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail(std::string("can't create offscreen surface: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        // No SdlRenderer owns the surface yet, so it has to be freed here.
        SDL_FreeSurface(surface);
        return fail(std::string("can't create software renderer: ") + SDL_GetError());
    }
    if (rasterThreads <= 0) rasterThreads = defaultRasterThreads();
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface, fonts, rasterThreads));
}

Result<std::unique_ptr<SdlRenderer>> SdlRenderer::createForWindow(SDL_Window* window, FontLibrary* fonts) {
    // SDL's software renderer is tried only when the vsynced one can't be made.
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return fail(std::string("can't create renderer: ") + SDL_GetError());
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, fonts, 1));
}

Vec2 SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::beginFrame(Color clear) {
    // Release uploads whose texture has been freed.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // An image view holds a bare pointer into its texture's pixels, so it must go when the texture
    // does.
    std::erase_if(images_, [](const auto& entry) { return entry.second.source.expired(); });
    if (target_) {
        // Cleared on the first draw, unless that draw covers the whole target opaquely.
        clear_ = toRaster(clear);
        clearPending_ = true;
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color c = toSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// Returns the SDL copy of a texture, made anew when the revision has moved on. Null means no
// pixels or a failed creation; a failure is not cached, so the next draw tries again.
SDL_Texture* SdlRenderer::upload(const std::shared_ptr<const Texture>& tex) {
    if (!tex || tex->pixels().empty()) return nullptr;
    auto it = textures_.find(tex->id());
    if (it != textures_.end() && it->second.revision == tex->revision()) return it->second.texture;
    const PixelBuffer& px = tex->pixels();
    if (it != textures_.end()) {
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.rgba.data(), px.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures_[tex->id()] = {tex, tex->revision(), t};
    return t;
}

SDL_Texture* SdlRenderer::glyphTexture(const GlyphImage* g) {
    if (!g || !g->surface) return nullptr;
    auto it = glyphs_.find(g);
    if (it != glyphs_.end()) return it->second;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, g->surface);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A failure is stored as null and not tried again. The key is the glyph's address, so the font
    // library must keep its glyph images in place while this renderer uses them.
    glyphs_[g] = t;
    return t;
}

void SdlRenderer::setClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    float h = outputSize().y;
    // Rounds outwards so that a partly clipped pixel stays in, and flips y: with an output 100
    // high, a clip from y 10.5 to 20 gives rows floor(80) = 80 up to ceil(89.5) = 90.
    int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->xMax()));
    int yTop = static_cast<int>(std::floor(h - clip->yMax())),
        yBottom = static_cast<int>(std::ceil(h - clip->y));
    SDL_Rect r{x0, yTop, std::max(0, x1 - x0), std::max(0, yBottom - yTop)};
    if (r.w == 0 || r.h == 0) r = {-1, -1, 1, 1}; // an empty clip draws nothing
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::geometry(SDL_Texture* tex, const std::array<Vec2, 4>& corners,
                           const std::array<Vec2, 4>& uv, Color c) {
    float h = outputSize().y;
    SDL_Color col = toSdl(c);
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
    bool axisAligned = same(corners[0].x, corners[1].x) && same(corners[2].x, corners[3].x) &&
                       same(corners[1].y, corners[2].y) && same(corners[0].y, corners[3].y);
    if (axisAligned) {
        // Straight rects go through the exact copy and fill paths; the software rasteriser's
        // quad shortcut for geometry maps texture rows wrongly.
        float x0 = std::min(corners[0].x, corners[3].x), x1 = std::max(corners[0].x, corners[3].x);
        float y0 = std::min(corners[0].y, corners[1].y), y1 = std::max(corners[0].y, corners[1].y);
        SDL_FRect dst{x0, h - y1, x1 - x0, y1 - y0};
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!tex) {
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        float u0 = std::min(uv[0].x, uv[3].x), u1 = std::max(uv[0].x, uv[3].x);
        float v0 = std::min(uv[0].y, uv[1].y), v1 = std::max(uv[0].y, uv[1].y);
        // Both edges are rounded and the size is their difference, so slices that share a uv edge
        // also share a texel edge. With 10 texels, u from 0.25 to 0.5 starts at lround(2.5) = 3
        // and ends at 5, a width of 2.
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
        src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
        src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
        if (src.w <= 0 || src.h <= 0) return;
        int flip = SDL_FLIP_NONE;
        // A flip is needed when position and texture run opposite ways, so a quad with both
        // reversed is not flipped. The vertical test takes uv[0] minus uv[1] because v grows
        // downwards while y grows upwards.
        if ((corners[3].x - corners[0].x) * (uv[3].x - uv[0].x) < 0) flip |= SDL_FLIP_HORIZONTAL;
        if ((corners[1].y - corners[0].y) * (uv[0].y - uv[1].y) < 0) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{SDL_FPoint{corners[i].x, h - corners[i].y}, col, SDL_FPoint{uv[i].x, uv[i].y}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (tex) {
        // A straight copy may have left its tint on this cached texture. Here the vertices carry
        // the colour, so the tint is set back to neutral.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
}

void SdlRenderer::drawQuad(const DrawQuad& q) {
    if (q.color.a <= 0) return;
    if (target_ && axisAligned(q.corners)) {
        const RasterImage* image = q.texture ? rasterImage(q.texture) : nullptr;
        // To rasterQuad() a null image means a plain fill, so a texture without pixels has to stop
        // here or it would show as a solid rect.
        if (q.texture && !image) return;
        rasterQuad(image, q.texture, q.corners, q.uv, q.color, q.clip);
        return;
    }
    SDL_Texture* tex = q.texture ? upload(q.texture) : nullptr;
    if (q.texture && !tex) return;
    // The clear has to be recorded before the flush, and both must reach the surface before SDL
    // draws over them. For a window nothing is recorded, so these two calls do nothing.
    applyPendingClear();
    flushRaster();
    setClip(q.clip);
    geometry(tex, q.corners, q.uv, q.color);
    afterSdlDraw();
}

const RasterImage* SdlRenderer::rasterImage(const std::shared_ptr<const Texture>& tex) {
    if (!tex || tex->pixels().empty()) return nullptr;
    Image& entry = images_[tex->id()];
    const PixelBuffer& px = tex->pixels();
    // A fresh map entry has an expired source, so it is filled here too. The alpha scan therefore
    // runs once for each change of the texture, not for each draw, and stops at the first texel
    // that is not solid.
    if (entry.source.expired() || entry.revision != tex->revision() || entry.view.rgba != px.rgba.data()) {
        bool opaque = true;
        for (size_t i = 3; i < px.rgba.size() && opaque; i += 4)
            opaque = px.rgba[i] == 255;
        entry = {tex, tex->revision(), RasterImage{px.rgba.data(), px.width, px.height, opaque, false}};
    }
    return &entry.view;
}

const RasterImage* SdlRenderer::rasterGlyph(const GlyphImage* g) {
    if (!g || !g->surface) return nullptr;
    auto it = glyphPixels_.find(g);
    if (it != glyphPixels_.end()) return it->second.view.rgba ? &it->second.view : nullptr;
    // The entry is made before the conversion, so a glyph that can't be converted is not tried
    // again on later draws.
    Glyph& glyph = glyphPixels_[g];
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(g->surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    glyph.rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may be wider than its pixels, while the copy
    // is tightly packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(glyph.rgba.data() + rowBytes * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    rowBytes);
    SDL_UnlockSurface(rgba);
    // Glyphs are white coverage; a coloured one (an emoji) keeps its colours.
    bool coverage = true;
    // The three channels ANDed give 255 only when each is 255, so one visible pixel that is not
    // pure white makes the glyph a coloured one. Pixels with zero alpha may hold any colour.
    for (size_t i = 0; i < glyph.rgba.size() && coverage; i += 4)
        coverage = glyph.rgba[i + 3] == 0 || (glyph.rgba[i] & glyph.rgba[i + 1] & glyph.rgba[i + 2]) == 255;
    glyph.view = RasterImage{glyph.rgba.data(), rgba->w, rgba->h, false, coverage};
    SDL_FreeSurface(rgba);
    return &glyph.view;
}

// Rounds outwards as setClip() does, so both routes clip alike. Values are clamped before the cast
// because converting a float outside int's range is undefined. The result may reach past the
// target's edges.
PixelBounds SdlRenderer::pixelClip(const std::optional<Rect>& clip) const {
    if (!clip) return raster_.bounds();
    const float h = static_cast<float>(target_->h);
    auto toInt = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    return {toInt(std::floor(clip->x)), toInt(std::floor(h - clip->yMax())), toInt(std::ceil(clip->xMax())),
            toInt(std::ceil(h - clip->y))};
}

// Records the clear at most once a frame. It has to come ahead of the frame's other commands:
// recorded after a draw, it would wipe that draw out.
void SdlRenderer::applyPendingClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    commands_.clear(clear_);
}

void SdlRenderer::flushRaster() {
    if (commands_.empty()) return;
    commands_.dropCovered();
    const int height = target_->h, width = target_->w;
    const int threads = static_cast<int>(bandRasters_.size());
    // With 1080 rows and 4 threads this gives max(4 * 2, 1080 / 128) = 8 bands of 135 rows. With
    // 20 rows the upper limit is 20 / 16 = 1, so one band takes them all.
    const int bands = std::clamp(std::max(threads * kBandsPerThread, height / kBandRows), 1,
                                 std::max(1, height / kMinBandRows));
    const int rows = (height + bands - 1) / bands;
    // Bands share no rows and each thread has its own raster, so the threads write to the one
    // surface without locking.
    auto drawBand = [&](int band, int thread) {
        const PixelBounds area{0, band * rows, width, std::min(height, (band + 1) * rows)};
        commands_.replay(bandRasters_[static_cast<size_t>(thread)], area);
    };
    if (workers_)
        workers_->run(bands, drawBand);
    else
        for (int band = 0; band < bands; ++band)
            drawBand(band, 0);
    // Resetting lets go of the images the commands hold, so it has to wait until every band has
    // been drawn.
    commands_.reset();
}

// SDL queues its draws. Offscreen they have to land before later raster commands write the same
// pixels; in a window SDL is the only one drawing, so its queue is left alone.
void SdlRenderer::afterSdlDraw() {
    if (target_) SDL_RenderFlush(renderer_);
}

void SdlRenderer::rasterQuad(const RasterImage* image, std::shared_ptr<const void> keep,
                             const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, Color c,
                             const std::optional<Rect>& clip) {
    const float h = static_cast<float>(target_->h);
    // Along x the bottom edge's two corners, along y (rows from the top) the left edge's.
    AxisMap x{corners[0].x, corners[3].x, uv[0].x, uv[3].x, 0, 0};
    // Rows count from the top, so the upper corner comes first: with a target 100 high, corners at
    // y 10 and 30 give d0 = 70 and d1 = 90.
    AxisMap y{h - corners[1].y, h - corners[0].y, uv[1].y, uv[0].y, 0, 0};
    // Position and source ends swap together, so a mirrored quad gets rising edges and a source
    // that runs backwards, which keeps the mirroring.
    if (x.d0 > x.d1) std::swap(x.d0, x.d1), std::swap(x.s0, x.s1);
    if (y.d0 > y.d1) std::swap(y.d0, y.d1), std::swap(y.s0, y.s1);
    // Written as negated comparisons so that a NaN edge is refused as well as an empty quad.
    if (!(x.d1 > x.d0) || !(y.d1 > y.d0)) return;
    const RasterColor colour = toRaster(c);
    const PixelBounds bounds = pixelClip(clip);

    if (clearPending_) {
        const PixelBounds all = raster_.bounds();
        const bool opaque = colour.a == 255 && (!image || (image->opaque && !image->alphaOnly));
        const bool whole =
            bounds.x0 <= 0 && bounds.y0 <= 0 && bounds.x1 >= all.x1 && bounds.y1 >= all.y1 &&
            SoftwareRaster::firstCovered(x.d0) <= 0 && SoftwareRaster::firstCovered(y.d0) <= 0 &&
            SoftwareRaster::firstCovered(x.d1) >= all.x1 && SoftwareRaster::firstCovered(y.d1) >= all.y1;
        if (opaque && whole)
            clearPending_ = false;
        else
            applyPendingClear();
    }
    if (!image) {
        commands_.fill(bounds, x.d0, y.d0, x.d1, y.d1, colour);
        return;
    }
    // Texels as the copy path has always rounded the source region.
    auto span = [](AxisMap& m, int size) {
        // Here lo and hi are rounded and in order, while s0 and s1 keep their fraction and
        // direction. With 10 texels, a source from 0.5 to 0.25 gives s0 = 5, s1 = 2.5, lo = 3 and
        // hi = 5.
        const float a = std::min(m.s0, m.s1) * size, b = std::max(m.s0, m.s1) * size;
        m.lo = std::clamp(static_cast<int>(std::lround(a)), 0, size);
        m.hi = std::clamp(static_cast<int>(std::lround(b)), 0, size);
        m.s0 *= size;
        m.s1 *= size;
    };
    span(x, image->width);
    span(y, image->height);
    commands_.blit(bounds, x, y, *image, colour, std::move(keep));
}

void SdlRenderer::drawText(const TextLayoutResult& text, std::string_view font, const Transform2D& toScreen,
                           float alpha, const std::optional<Rect>& clip) {
    if (!fonts_ || alpha <= 0) return;
    // Pixels per canvas unit along the text's vertical axis.
    float scale = std::hypot(toScreen.c, toScreen.d);
    for (const LaidGlyph& g : text.glyphs) {
        if (!g.visible || g.color.a <= 0 || g.size <= 0) continue;
        // The glyph is fetched at its size on screen and k converts its pixels back to canvas
        // units: size 20 at scale 1.5 asks for 30 pixels, so an image 15 wide spans 10 units. The
        // least size of 1 keeps k finite for tiny text.
        int px = std::max(1, static_cast<int>(std::lround(g.size * scale)));
        const GlyphImage* img = fonts_->glyph(font, px, g.face, g.cp);
        if (!img || !img->surface) continue;
        float k = g.size / px; // canvas units per glyph pixel
        float left = g.position.x + img->left * k;
        float top = g.position.y + img->top * k;
        float w = img->surface->w * k, h = img->surface->h * k;
        float bottom = top - h;
        float shearTop = 0, shearBottom = 0;
        // The slant shifts each edge sideways in proportion to its height above g.position.y, so
        // edges on opposite sides of that line move opposite ways. Slanted corners are no longer
        // axis-aligned, which sends such a glyph to SDL offscreen.
        if (img->shear) {
            shearTop = FontLibrary::kItalicShear * (top - g.position.y);
            shearBottom = FontLibrary::kItalicShear * (bottom - g.position.y);
        }
        std::array<Vec2, 4> corners = {toScreen.apply(Vec2{left + shearBottom, bottom}),
                                       toScreen.apply(Vec2{left + shearTop, top}),
                                       toScreen.apply(Vec2{left + w + shearTop, top}),
                                       toScreen.apply(Vec2{left + w + shearBottom, bottom})};
        Color c = g.color;
        c.a *= alpha;
        const std::array<Vec2, 4> uv = {Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}};
        if (target_ && axisAligned(corners)) {
            // The glyph's pixels are the renderer's own and stay.
            if (const RasterImage* image = rasterGlyph(img)) rasterQuad(image, nullptr, corners, uv, c, clip);
            continue;
        }
        SDL_Texture* tex = glyphTexture(img);
        if (!tex) continue;
        applyPendingClear();
        flushRaster();
        setClip(clip);
        geometry(tex, corners, uv, c);
        afterSdlDraw();
    }
}

Result<PixelBuffer> SdlRenderer::readPixels() {
    // A frame with no draws still owes its clear, and SDL reads only what is already on the
    // surface. The command list starts afresh afterwards, so more draws may follow.
    applyPendingClear();
    if (target_) flushRaster();
    Vec2 size = outputSize();
    PixelBuffer out(static_cast<int>(size.x), static_cast<int>(size.y));
    if (out.empty()) return fail("nothing to read");
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0)
        return fail(std::string("can't read pixels: ") + SDL_GetError());
    return out;
}

void SdlRenderer::endFrame() {
    applyPendingClear();
    if (target_) flushRaster();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderPresent(renderer_);
}

// For a window, call this before endFrame(), since SDL leaves the back buffer undefined after a
// present.
Result<void> SdlRenderer::saveScreenshot(const std::string& path) {
    auto pixels = readPixels();
    if (!pixels) return fail(pixels.error());
    auto png = encodePng(*pixels);
    if (!png) return fail(png.error());
    std::ofstream out(path, std::ios::binary);
    if (!out) return fail("can't write " + path);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    return out ? Result<void>{} : Result<void>{fail("can't write " + path)};
}

} // namespace engine
