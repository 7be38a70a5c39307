#pragma once
// The catalogue inspector: downloads a catalogue file when a developer asks and writes it
// back as indented JSON. Nothing in the game calls it.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "story/ServerStoriesJSONData.h"

#include <optional>
#include <string>

class GlobalSettingsController : public engine::Component {
  public:
    std::string url;
    std::optional<ServerStoriesJSONData> data;

    // Starts the download; a reply that reads as a catalogue replaces `data`.
    void LoadActualData();
    std::string GenerateJSON() const;

    template <class V> void fields(V& v) { v("url", url); }

  private:
    engine::Routine Download();
};

ENGINE_REGISTER_COMPONENT(GlobalSettingsController, engine::Component, "GlobalSettingsController");
