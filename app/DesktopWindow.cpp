/*
 * Shows finished frames in an SDL window and turns SDL events into UI input, pause and focus
 * changes. open builds the window, its renderer and one texture of the full screen size; after
 * that the frame loop calls pollEvents for input and present for each picture. Both work in the
 * game's screen coordinates, whatever the window's real size, because the renderer has a fixed
 * logical size.
 */
#include "app/DesktopWindow.h"

#include "engine/device/Device.h"
#include "engine/ui/UiInput.h"

#include <SDL.h>

#include <algorithm>

namespace app {

using namespace engine;

namespace {

// Returns 0 for a key without a code, which pollEvents drops. Printable ASCII passes through
// unchanged, so the A key gives 97. Delete needs its own case because its SDL code, 127, lies just
// outside that range.
int keyCode(SDL_Keycode k) {
    switch (k) {
    case SDLK_BACKSPACE:
        return keys::Backspace;
    case SDLK_TAB:
        return keys::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return keys::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return keys::Back;
    case SDLK_DELETE:
        return keys::Delete;
    case SDLK_LEFT:
        return keys::Left;
    case SDLK_RIGHT:
        return keys::Right;
    case SDLK_UP:
        return keys::Up;
    case SDLK_DOWN:
        return keys::Down;
    case SDLK_HOME:
        return keys::Home;
    case SDLK_END:
        return keys::End;
    default:
        return k >= 32 && k < 127 ? static_cast<int>(k) : 0;
    }
}

} // namespace

Result<std::unique_ptr<DesktopWindow>> DesktopWindow::open(Vec2 screen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("can't start video: ") + SDL_GetError());
    // Scaled to fit the usable desktop, keeping the portrait shape.
    SDL_Rect usable{0, 0, int(screen.x), int(screen.y)};
    // The result is ignored because usable already holds the screen size, which leaves something
    // to scale from if the query fails.
    SDL_GetDisplayUsableBounds(0, &usable);
    // One factor for both sides keeps the shape, and the 1 stops enlargement. For a 1080 by 1920
    // screen on a usable area of 1920 by 1055, the height decides: k is about 0.4945 and the
    // window 534 by 949.
    float k = std::min({1.f, 0.95f * usable.w / screen.x, 0.9f * usable.h / screen.y});
    int w = std::max(1, int(screen.x * k)), h = std::max(1, int(screen.y * k));
    // From here on every early return destroys win, whose destructor frees whatever was made so
    // far and shuts video down again.
    std::unique_ptr<DesktopWindow> win(new DesktopWindow);
    win->screen_ = screen;
    win->window_ = SDL_CreateWindow("Stories", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE);
    if (!win->window_) return fail(std::string("can't open a window: ") + SDL_GetError());
    win->renderer_ = SDL_CreateRenderer(win->window_, -1, 0);
    if (!win->renderer_) return fail(std::string("can't draw in the window: ") + SDL_GetError());
    // SDL now scales and letterboxes the drawing and reports the mouse in this size, which toUi in
    // pollEvents relies on.
    SDL_RenderSetLogicalSize(win->renderer_, int(screen.x), int(screen.y));
    win->texture_ = SDL_CreateTexture(win->renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      int(screen.x), int(screen.y));
    if (!win->texture_) return fail(std::string("can't make the window texture: ") + SDL_GetError());
    SDL_StartTextInput();
    return win;
}

// Frees in reverse order of creation, since the texture belongs to the renderer and the renderer
// to the window. The null checks cover an open that stopped halfway.
DesktopWindow::~DesktopWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Empties the whole queue even after a quit event, so input that arrived with it is still
// delivered.
bool DesktopWindow::pollEvents(Engine& engine, UiSystem& ui) {
    bool open = true;
    SDL_Event e;
    // Mouse events arrive in the logical (screen) size; UI space has y up.
    auto toUi = [&](int x, int y) { return Vec2{float(x), screen_.y - float(y)}; };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) ui.input().pointerDown(toUi(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) ui.input().pointerUp(toUi(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            ui.input().pointerMove(toUi(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            ui.input().scroll({float(e.wheel.x), float(e.wheel.y)});
            break;
        case SDL_KEYDOWN:
            if (int k = keyCode(e.key.keysym.sym)) ui.input().keyDown(k);
            break;
        case SDL_KEYUP:
            if (int k = keyCode(e.key.keysym.sym)) ui.input().keyUp(k);
            break;
        case SDL_TEXTINPUT:
            // Typed characters come through here, apart from the key codes above, so keyboard
            // layout and Shift are already applied.
            ui.input().typeText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            // minimized_ pairs the calls: repeated minimise events post one pause, and a restore
            // posts a resume only after a pause. Focus changes don't pause the game.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                minimized_ = true;
                engine.postApplicationPause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {
                minimized_ = false;
                engine.postApplicationPause(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                engine::Device::instance().setFocused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                engine::Device::instance().setFocused(false);
            }
            break;
        default:
            break;
        }
    }
    return open;
}

void DesktopWindow::present(const PixelBuffer& frame) {
    // The texture has a fixed size, so a frame of another size is not uploaded and the texture's
    // earlier content is drawn again. The last argument is the bytes per row, 4320 for a width of
    // 1080.
    if (frame.width == int(screen_.x) && frame.height == int(screen_.y))
        SDL_UpdateTexture(texture_, nullptr, frame.rgba.data(), frame.width * 4);
    // The clear also blackens the bars around the picture.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

} // namespace app
