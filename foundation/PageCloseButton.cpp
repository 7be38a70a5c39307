/*
 * Binds the button's click once to hide the nearest page above it; the page is looked up at each
 * click, so a changed parent is respected.
 */
#include "foundation/PageCloseButton.h"

#include "engine/ui/Button.h"
#include "foundation/Page.h"

void PageCloseButton::start() {
    engine::Button* button = getComponent<engine::Button>();
    if (!button || bound_) return;
    bound_ = true;
    button->onClick().add(*this, [this] {
        if (Page* target = page()) target->Hide();
    });
}

Page* PageCloseButton::page() const {
    for (engine::Object* o = object().parent(); o; o = o->parent())
        if (Page* p = o->getComponent<Page>()) return p;
    return nullptr;
}
