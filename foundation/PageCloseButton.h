#pragma once
// The close (or back) button of a page's template: a click hides the page it sits on, the
// nearest page above it, as the home's Back would when that page is in front.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class Page;

class PageCloseButton : public engine::Component {
  public:
    void start() override;
    // The page the button closes: the nearest Page on an object above its own.
    Page* page() const;

    template <class V> void fields(V&) {}

  private:
    bool bound_ = false;
};

ENGINE_REGISTER_COMPONENT(PageCloseButton, engine::Component, "PageCloseButton");
