#pragma once
// The SDL2 backend of the renderer: into a window, or offscreen into a software surface
// that needs no display (tests, screenshots). Offscreen, straight rects and glyphs are
// recorded and drawn into the surface by the CPU raster, in bands of rows side by side,
// before anything else reads or draws the surface; turned quads go through SDL. So a
// texture's pixels must not be replaced between its draw and the end of the frame.
// Uploaded textures and glyphs are cached and released when their texture is gone.
#include "engine/render/FontLibrary.h"
#include "engine/render/RasterCommands.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRaster.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderer final : public Renderer {
  public:
    ~SdlRenderer() override;
    // rasterThreads: threads that draw the straight rects; 0 = defaultRasterThreads().
    static Result<std::unique_ptr<SdlRenderer>> createOffscreen(int width, int height, FontLibrary* fonts,
                                                                int rasterThreads = 0);
    // The window is owned by the caller and must outlive the renderer.
    static Result<std::unique_ptr<SdlRenderer>> createForWindow(SDL_Window* window, FontLibrary* fonts);

    Vec2 outputSize() const override;
    void beginFrame(Color clear) override;
    void drawQuad(const DrawQuad& quad) override;
    void drawText(const TextLayoutResult& text, std::string_view font, const Transform2D& toScreen,
                  float alpha, const std::optional<Rect>& clip) override;
    Result<PixelBuffer> readPixels() override;
    void endFrame() override;

    // Writes what has been drawn as a PNG file.
    Result<void> saveScreenshot(const std::string& path);
    // Offscreen: the threads the raster draws with (1: the caller's alone).
    int rasterThreads() const { return workers_ ? workers_->threads() : 1; }

  private:
    SdlRenderer(SDL_Renderer* r, SDL_Surface* target, FontLibrary* fonts, int rasterThreads);
    SDL_Texture* upload(const std::shared_ptr<const Texture>& tex);
    SDL_Texture* glyphTexture(const GlyphImage* g);
    void setClip(const std::optional<Rect>& clip);
    void geometry(SDL_Texture* tex, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv,
                  Color c);
    // Offscreen: draws an axis-aligned quad (image null: a fill) with the raster.
    // keep owns the image's pixels.
    void rasterQuad(const RasterImage* image, std::shared_ptr<const void> keep,
                    const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, Color c,
                    const std::optional<Rect>& clip);
    const RasterImage* rasterImage(const std::shared_ptr<const Texture>& tex);
    const RasterImage* rasterGlyph(const GlyphImage* g);
    PixelBounds pixelClip(const std::optional<Rect>& clip) const;
    // Draws the frame's clear colour where it has not been made needless yet.
    void applyPendingClear();
    // Draws the recorded raster commands into the surface.
    void flushRaster();
    // After SDL drew into the offscreen surface: lets it finish before the raster goes on.
    void afterSdlDraw();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr; // offscreen only
    FontLibrary* fonts_ = nullptr;
    struct Uploaded {
        std::weak_ptr<const Texture> source;
        uint64_t revision = 0;
        SDL_Texture* texture = nullptr;
    };
    std::map<uint64_t, Uploaded> textures_;
    std::map<const GlyphImage*, SDL_Texture*> glyphs_;

    // Offscreen drawing: the whole target, and a raster per thread for the bands.
    SoftwareRaster raster_;
    RasterCommandList commands_;
    std::unique_ptr<RasterWorkers> workers_;
    std::vector<SoftwareRaster> bandRasters_;
    bool clearPending_ = false;
    RasterColor clear_;
    struct Image {
        std::weak_ptr<const Texture> source;
        uint64_t revision = 0;
        RasterImage view;
    };
    std::unordered_map<uint64_t, Image> images_;
    struct Glyph {
        std::vector<uint8_t> rgba;
        RasterImage view;
    };
    std::unordered_map<const GlyphImage*, Glyph> glyphPixels_;
};

} // namespace engine
