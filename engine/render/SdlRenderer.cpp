#include "engine/render/SdlRenderer.h"

#include "engine/render/ImageCodec.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {

namespace {

SDL_Color toSdl(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* target, FontLibrary* fonts)
    : renderer_(r), target_(target), fonts_(fonts) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, u] : textures_)
        SDL_DestroyTexture(u.texture);
    for (auto& [g, t] : glyphs_)
        SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

Result<std::unique_ptr<SdlRenderer>> SdlRenderer::createOffscreen(int width, int height, FontLibrary* fonts) {
    if (width < 1 || height < 1) return fail("offscreen size must be positive");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail(std::string("can't create offscreen surface: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return fail(std::string("can't create software renderer: ") + SDL_GetError());
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface, fonts));
}

Result<std::unique_ptr<SdlRenderer>> SdlRenderer::createForWindow(SDL_Window* window, FontLibrary* fonts) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return fail(std::string("can't create renderer: ") + SDL_GetError());
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, fonts));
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
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color c = toSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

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
    glyphs_[g] = t;
    return t;
}

void SdlRenderer::setClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    float h = outputSize().y;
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
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
        src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
        src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
        if (src.w <= 0 || src.h <= 0) return;
        int flip = SDL_FLIP_NONE;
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
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
}

void SdlRenderer::drawQuad(const DrawQuad& q) {
    if (q.color.a <= 0) return;
    SDL_Texture* tex = q.texture ? upload(q.texture) : nullptr;
    if (q.texture && !tex) return;
    setClip(q.clip);
    geometry(tex, q.corners, q.uv, q.color);
}

void SdlRenderer::drawText(const TextLayoutResult& text, std::string_view font, const Transform2D& toScreen,
                           float alpha, const std::optional<Rect>& clip) {
    if (!fonts_ || alpha <= 0) return;
    setClip(clip);
    // Pixels per canvas unit along the text's vertical axis.
    float scale = std::hypot(toScreen.c, toScreen.d);
    for (const LaidGlyph& g : text.glyphs) {
        if (!g.visible || g.color.a <= 0 || g.size <= 0) continue;
        int px = std::max(1, static_cast<int>(std::lround(g.size * scale)));
        const GlyphImage* img = fonts_->glyph(font, px, g.face, g.cp);
        SDL_Texture* tex = glyphTexture(img);
        if (!tex) continue;
        float k = g.size / px; // canvas units per glyph pixel
        float left = g.position.x + img->left * k;
        float top = g.position.y + img->top * k;
        float w = img->surface->w * k, h = img->surface->h * k;
        float bottom = top - h;
        float shearTop = 0, shearBottom = 0;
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
        geometry(tex, corners, {Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}}, c);
    }
}

Result<PixelBuffer> SdlRenderer::readPixels() {
    Vec2 size = outputSize();
    PixelBuffer out(static_cast<int>(size.x), static_cast<int>(size.y));
    if (out.empty()) return fail("nothing to read");
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0)
        return fail(std::string("can't read pixels: ") + SDL_GetError());
    return out;
}

void SdlRenderer::endFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderPresent(renderer_);
}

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
