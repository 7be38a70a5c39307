/*
 * Shows and hides menu pages through a stack whose last entry is the top page and whose bottom
 * page is never popped.
 */
#include "foundation/MenuController.h"

#include "foundation/OwnDebug.h"

void MenuController::awake() {
    RootCanvas = getComponent<engine::Canvas>();
}

void MenuController::start() {
    if (FirstFocusItem) selectedObject = FirstFocusItem;
    if (Page* initial = InitialPage.get()) PushPage(*initial);
}

void MenuController::PushPage(Page& page) {
    page.Show();
    if (!PageStack.empty())
        if (Page* top = PageStack.back().get(); top && top->ToHideOnNewPagePush) top->Hide();
    PageStack.push_back(&page);
}

void MenuController::PopPage() {
    if (PageStack.size() < 2) {
        OwnDebug::LogWarning(LastPageWarning);
        return;
    }
    engine::Ref<Page> popped = PageStack.back();
    PageStack.pop_back();
    if (Page* p = popped.get()) p->Hide();
    // Only a page that a later push has hidden is shown again; the others stayed as they were
    // underneath.
    if (Page* top = PageStack.back().get(); top && top->ToHideOnNewPagePush) top->Show();
}

void MenuController::OnCancel() {
    engine::Canvas* canvas = RootCanvas.get();
    if (canvas && canvas->enabled() && canvas->object().activeInHierarchy() && !PageStack.empty()) PopPage();
}

bool MenuController::IsPageInStack(const Page& page) const {
    // A destroyed page resolves to null and so matches nothing.
    for (const auto& p : PageStack)
        if (p.get() == &page) return true;
    return false;
}

bool MenuController::IsPageOnTopOfStack(const Page& page) const {
    return !PageStack.empty() && PageStack.back().get() == &page;
}

void MenuController::PopAllPages() {
    // PopPage refuses to remove the last page, so looping until the stack is empty would never
    // end.
    while (PageStack.size() > 1)
        PopPage();
}
