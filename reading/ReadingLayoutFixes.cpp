/*
 * Adjusts parts of the reading screen to the view and to the open book. WorldCanvasData scales its
 * child canvases to fill the screen, lowers the text box below the top bar once the canvases have
 * their new sizes, and enlarges the location background on narrow views. The other components work
 * alone: name plates and choice backgrounds are moved, the text hides while a button is held, and
 * an advert button is placed for one screen template. UIBookInfo::Instance supplies the book and
 * the screen, and may be null.
 */
#include "reading/ReadingLayoutFixes.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SafeArea.h"
#include "story/BookController.h"
#include "home/UIManager.h"
#include "reading/UIBookInfo.h"
#include "reading/UnsensoredTutorial.h"
#include "story/FullBookInfo.h"

#include <algorithm>

void RegisterReadingComponents() {
    // The types register beside their classes, in their headers, which this unit includes.
}

// ---- WorldCanvasData

void WorldCanvasData::SetScaleAndPosition() {
    engine::Object& self = object();
    // The reading canvases have no camera of their own: the screen canvas the root fills
    // stands in for the view, its centre the world origin.
    const engine::Vec2 view = engine::RectTransform(self).size();
    const engine::Vec2 corner{view.x / 2, view.y / 2};

    std::vector<engine::Canvas*> canvases = self.getComponentsInChildren<engine::Canvas>(true);
    engine::Object* top = nullptr;
    engine::Object* text = nullptr;
    for (engine::Canvas* c : canvases) {
        if (c->object().name() == "TopAndCharacter" && !top) top = &c->object();
        if (c->object().name() == "TextAndChoices" && !text) text = &c->object();
    }
    const float hc = top ? engine::RectTransform(*top).height() : view.y;
    float topBar = 0;
    if (SafeAreaUI* safe = engine().findComponent<SafeAreaUI>())
        if (engine::Object* panel = safe->object().findChild("TopMenuPanel")) topBar = engine::RectTransform(*panel).height();
    float homeHeight = 0;
    if (UIManager* home = engine().findComponent<UIManager>())
        if (engine::Object* canvas = home->CanvasRect.get()) homeHeight = engine::RectTransform(*canvas).height();
    if (homeHeight <= 0) homeHeight = view.y;
    // Both are divisors, hc for k and corner.y through k, so an unsized view or canvas leaves the
    // layout untouched.
    if (hc <= 0 || corner.y <= 0) return;

    // For a 1080 x 1920 view and a canvas 800 high, k is 1920 / 800 = 2.4 and the canvas becomes
    // 450 x 800, which scaled by k fills the view. A top bar of 60 and a safeOffset of 20 on a
    // home canvas 1600 high give a topOffset of -80 * 800 / 1600 = -40.
    const float k = 2 * corner.y / hc;
    const float w = 2 * corner.x / k;
    const float h = 2 * corner.y / k;
    const float topOffset = -(topBar + SafeAreaUI::safeOffset) * h / homeHeight;

    for (engine::Canvas* c : canvases) {
        engine::Object& o = c->object();
        // This object's rect is the view being measured, so it is left as it is.
        if (&o == &self) continue;
        // Centred and scaled to fill the view, as the world canvases stand before the camera.
        engine::RectFields r = o.rect();
        r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = {0, 0};
        r.localZ = 0;
        r.sizeDelta = {w, h};
        r.localScale = {k, k, 1};
        o.setRect(r);
    }

    if (text) {
        if (engine::Object* box = text->child(0)) {
            engine::RectTransform(*box).setOffsetMax({0, topOffset});
            WrapperBoxHeight = engine::RectTransform(*box).height();
            SetSize(*box, "Root");
            SetSize(*box, "WindowsAndNotifications");
        }
        BookController* session = UIBookInfo::Instance ? UIBookInfo::Instance->BookC : nullptr;
        if (!session || session->Services().IsUnsensored())
            if (engine::Object* panel = text->findChild("HideNextPanel"))
                engine::RectTransform(*panel).setOffsetMax({0, topOffset});
    }
    if (top) SetSizesForLocationBG(*top, w / h);
}

void WorldCanvasData::SetSize(engine::Object& box, const char* panelName) {
    engine::Object* panel = box.findChild(panelName);
    if (!panel) return;
    // A box 480 wide gives 430, one 600 wide stops at 450. The anchors stretch the panel over the
    // full height, so its height delta is 0.
    const float width = std::min(engine::RectTransform(box).width() - 50, 450.0f);
    engine::RectFields r = panel->rect();
    r.anchorMin = {0.5f, 0};
    r.anchorMax = {0.5f, 1};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {width, 0};
    panel->setRect(r);
}

void WorldCanvasData::SetSizesForLocationBG(engine::Object& canvas, float aspect) {
    // Up to a width-to-height ratio of 0.5 the background is enlarged: 0.45 gives 0.5625 / 0.45 +
    // 0.0125 = 1.2625. An aspect of 0 or less is refused, as it is the divisor.
    if (aspect > 0.5f || aspect <= 0) return;
    engine::Object* background = canvas.findChild("LocationBackground");
    if (!background) return;
    const float f = 0.5625f / aspect + 0.0125f;
    engine::Vec3 s = background->rect().localScale;
    background->setLocalScale({s.x * f, s.y * f, s.z * f});
}

// ---- CheckAndFix

std::string CheckAndFix::bookName() const { return UIBookInfo::Instance ? UIBookInfo::Instance->BookID : std::string(); }

bool CheckAndFix::isFullGrowth() const { return FullBookInfo::IsFullGrowtHero(bookName()); }

void CheckAndFix::update() {
    // isFixed is set at the end alone, so the test repeats with each update until the open book is
    // one of booksOwnSubstrates and not full growth; then the plate is moved once.
    if (isFixed) return;
    if (fixingGO != FixingGO::MainCharacterName && fixingGO != FixingGO::SecondCharacterName) return;
    const std::string book = bookName();
    if (isFullGrowth() ||
        std::find(booksOwnSubstrates.begin(), booksOwnSubstrates.end(), book) == booksOwnSubstrates.end())
        return;
    engine::Object& rt = object();
    if (fixingGO == FixingGO::MainCharacterName) {
        rt.setAnchoredPosition({25, 24});
    } else {
        rt.setAnchoredPosition({0, 24});
        rt.setSizeDelta({-25, 30});
    }
    isFixed = true;
}

void CheckAndFix::ChoiseBGFix() {
    engine::RectTransform rt(object());
    const engine::Vec2 min = rt.offsetMin(), max = rt.offsetMax();
    if (min.x != 0 || max.x != 0) {
        rt.setOffsetMin({0, min.y});
        rt.setOffsetMax({0, max.y});
    }
    if (!rewardLooked_) {
        rewardLooked_ = true;
        if (engine::Object* parent = object().parent())
            if (engine::Object* sibling = parent->findChild("reward")) reward = sibling->getComponent<engine::LayoutElement>();
    }
    if (engine::LayoutElement* element = reward.get()) {
        // An active reward lifts the background by its minimum height, say 40; a hidden one puts
        // it back at 0.
        const float h = element->object().activeInHierarchy() ? element->minHeight() : 0;
        rt.setAnchoredPosition({0, h});
    }
}

float CheckAndFix::GetSize() const {
    engine::Object* parent = object().parent();
    const float width = parent ? engine::RectTransform(*parent).width() : 0;
    return std::min(width - 50, 450.0f);
}

// ---- ViewContextButton

bool ViewContextButton::handlesPointer(engine::PointerEventKind kind) const {
    return kind == engine::PointerEventKind::Down || kind == engine::PointerEventKind::Up;
}

void ViewContextButton::onPointer(engine::PointerEventKind kind, const engine::PointerEventData&) {
    // handlesPointer lets Down and Up through, so anything other than Down means the button was
    // let go and the text returns.
    buttonPressed = kind == engine::PointerEventKind::Down;
    SetTextShown(!buttonPressed);
}

void ViewContextButton::SetTextShown(bool shown) {
    // The facade's screen is the live reading screen.
    UIBookInfo* screen = UIBookInfo::Instance;
    engine::Object* box = screen ? screen->wrapperBox.get() : nullptr;
    if (engine::Object* text = box ? box->findChild("Root") : nullptr) text->setActive(shown);
}

// ---- AdButton2UpdatePosition

void AdButton2UpdatePosition::start() {
    if (!bgRT && object().childCount() > 0) bgRT = object().child(0);
    UIBookInfo* screen = UIBookInfo::Instance;
    engine::Object* root = screen ? screen->RootTF.get() : nullptr;
    if (!root || root->name() != "UI_Zozizoze_1(Clone)") return;
    engine::RectTransform rt(object());
    if (engine::Object* bg = bgRT.get()) {
        // The background's width is taken first; once stretched to this object, it no longer has a
        // width of its own.
        rt.setSizeWithCurrentAnchors(0, engine::RectTransform(*bg).width());
        engine::RectFields f = bg->rect();
        f.anchorMin = {0, 0};
        f.anchorMax = {1, 1};
        f.anchoredPosition = {0, 0};
        f.sizeDelta = {0, 0};
        bg->setRect(f);
    }
    rt.setAnchorMin({0.5f, 0});
    rt.setAnchorMax({0.5f, 0});
    // Read after the anchors are set. A height of 80 gives -40, so with a centred pivot the top
    // edge meets the parent's bottom edge.
    rt.setAnchoredPosition({0, -0.5f * rt.height()});
}
