#pragma once
// A busy menu screen on a fresh engine, drawn offscreen at 1080x1920: a page with a
// vertical layout of 30 tiles (each a sliced plate, a picture and two texts) under a
// message pop-up. Real fonts; pictures made in code. The draw calls go to the SDL software
// renderer, or to a renderer that only counts them (the frame's own work, without pixels).
#include "engine/core/Engine.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiAssets.h"
#include "engine/render/UiRenderPass.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/UiSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace benchdata {

class BusyMenu {
  public:
    static constexpr int kWidth = 1080, kHeight = 1920, kTiles = 30;

    enum class Output { Software, CountOnly };

    // Throws when no font or no offscreen renderer can be had.
    explicit BusyMenu(Output output = Output::Software);
    ~BusyMenu();

    // One frame: update (a tile's subtitle and the pop-up's countdown change, as a timer
    // would), layout, render.
    void frame();
    // The layout step alone.
    void layoutStep() { ui_.layout().runPhase(engine_); }
    size_t drawCount() const { return pass_->lastDrawCount(); }
    // To look at what is measured (saveScreenshot); null when only counting.
    engine::SdlRenderer* softwareRenderer() { return software_; }

  private:
    engine::ManualClock clock_;
    engine::Engine engine_{&clock_};
    engine::FontLibrary fonts_;
    engine::UiSystem ui_{engine_};
    engine::UiAssets assets_{nullptr};
    std::unique_ptr<engine::Renderer> renderer_;
    engine::SdlRenderer* software_ = nullptr;
    std::unique_ptr<engine::UiRenderPass> pass_;
    std::vector<engine::TextElement*> subtitles_;
    engine::TextElement* countdown_ = nullptr;
    int frames_ = 0;
};

} // namespace benchdata
