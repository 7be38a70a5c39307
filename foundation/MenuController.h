#pragma once
// A stack of pages placed by a scene: pushing shows a page over the current one (hiding it
// when it asks to be hidden), popping hides the top page and uncovers the one below. The
// last page is never popped.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "foundation/Page.h"

#include <vector>

class MenuController : public engine::Component {
  public:
    static constexpr const char* LastPageWarning =
        "Trying to pop a page but only 1 page remains in the stack!";

    engine::Ref<Page> InitialPage;
    engine::Ref<engine::Object> FirstFocusItem;
    engine::Ref<engine::Canvas> RootCanvas;

    void PushPage(Page& page);
    void PopPage();
    void OnCancel();
    bool IsPageInStack(const Page& page) const;
    bool IsPageOnTopOfStack(const Page& page) const;
    // Pops until one page is left.
    void PopAllPages();
    size_t StackSize() const { return PageStack.size(); }

    // The object the scene's keyboard focus rests on (set from FirstFocusItem at start).
    static inline engine::Ref<engine::Object> selectedObject;

    void awake() override;
    void start() override;
    template <class V> void fields(V& v) {
        v("InitialPage", InitialPage);
        v("FirstFocusItem", FirstFocusItem);
    }
    template <class M> static void methods(M& m) { m("OnCancel", &MenuController::OnCancel); }

  private:
    std::vector<engine::Ref<Page>> PageStack; // top at the back
};

ENGINE_REGISTER_COMPONENT(MenuController, engine::Component, "MenuController");
