#pragma once
// The advert component as the start-up reaches it: its start-up step does nothing, since
// no advert service is connected.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class AdController : public engine::Component {
  public:
    void Init() {}
};

ENGINE_REGISTER_COMPONENT(AdController, engine::Component, "AdController");
