#pragma once
// The render step of the UI: walks the drawing order of the live tree and draws every
// image, raw image and text with its opacity-group alpha and its mask clip. UI screen
// pixels are mapped onto the renderer's output, so a smaller window shows it scaled.
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

class UiRenderPass {
  public:
    // Draws once per frame at the render step.
    UiRenderPass(Engine& engine, Renderer& renderer);
    ~UiRenderPass();
    UiRenderPass(const UiRenderPass&) = delete;
    UiRenderPass& operator=(const UiRenderPass&) = delete;

    void setClearColor(Color c) { clear_ = c; }
    // Off: the render step draws nothing (headless frames whose pixels nobody reads).
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // One whole frame: clear, draw the tree, finish.
    void drawFrame();
    size_t lastDrawCount() const { return drawn_; }

  private:
    Engine& engine_;
    Renderer& renderer_;
    Color clear_{0, 0, 0, 1};
    CallbackId phase_ = 0;
    size_t drawn_ = 0;
    bool enabled_ = true;
};

} // namespace engine
