#pragma once
// Switches the start-up scene's plug-in objects on one by one, 0.33 s of scaled time
// apart, and keeps them across scene loads; isDone tells the scene load that all are on.
// Plug-in objects must be roots of their scene, since keeping applies to the root.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

class PluginsStarter : public engine::Component {
  public:
    static constexpr double DelayBetweenPlugins = 0.33;
    static inline bool isDone = false;

    std::vector<engine::Ref<engine::Object>> plugins;

    void start() override;
    static void ResetForTests() { isDone = false; }

    template <class V> void fields(V& v) { v("plugins", plugins); }

  private:
    engine::Routine SwitchOn();
};

ENGINE_REGISTER_COMPONENT(PluginsStarter, engine::Component, "PluginsStarter");
