#pragma once
// The demo shown until the start-up scene exists: a template from the packed resources
// ("templates/demo/Demo.json") loaded as the scene "demo". Its counter counts the taps on
// its button and its clock counts seconds in a routine, so one run shows the loop,
// routines, templates, layout, text and a button working.
#include "engine/base/Result.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"

namespace app {

class DemoCounter : public engine::Component {
  public:
    int taps() const { return taps_; }
    template <class V> void fields(V& v) {
        v("counter", counter_);
        v("clock", clock_);
        v("button", button_);
    }
    void start() override;

  private:
    engine::Ref<engine::TextElement> counter_, clock_;
    engine::Ref<engine::Button> button_;
    int taps_ = 0;
};

// Registers the demo's component and the scene built from the demo template.
engine::Result<void> registerDemoScene(engine::Engine& engine, const engine::Resources& resources);
constexpr const char* kDemoSceneName = "demo";

} // namespace app
