#pragma once
// The need-update pop-up's control: quits the app, and when the app quits while this
// component lives, opens the application's store page.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class ExitGameIfNeedUpdate : public engine::Component {
  public:
    void Exit();
    void onApplicationQuit() override;
    // The store page of this application.
    static std::string StorePageUrl();

    template <class M> static void methods(M& m) { m("Exit", &ExitGameIfNeedUpdate::Exit); }
};

ENGINE_REGISTER_COMPONENT(ExitGameIfNeedUpdate, engine::Component, "ExitGameIfNeedUpdate");
