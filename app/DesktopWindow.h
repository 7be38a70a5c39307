#pragma once
// The desktop window: portrait, scaled to fit the desktop, showing the offscreen frame
// letterboxed. Its events become UI input (mouse as the primary pointer with y flipped,
// Escape as the back key, typed text), application pause on minimise and resume on
// restore, and quit on close.
#include "engine/base/Result.h"
#include "engine/core/Engine.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiSystem.h"

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace app {

class DesktopWindow {
  public:
    static engine::Result<std::unique_ptr<DesktopWindow>> open(engine::Vec2 screen);
    ~DesktopWindow();

    // Forwards pending events; returns false once the window was closed.
    bool pollEvents(engine::Engine& engine, engine::UiSystem& ui);
    void present(const engine::PixelBuffer& frame);

  private:
    DesktopWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    engine::Vec2 screen_;
    bool minimized_ = false;
};

} // namespace app
