/*
 * Connects the UI to an engine's frame and to changes in its object tree. The constructor hooks
 * callbacks into the engine and the destructor takes them out again. In a frame, latched input
 * becomes pointer frames, which are hit-tested against a draw list and sent to the handlers on the
 * objects found. Tree changes feed the layout scheduler, and the last hit is remembered so that an
 * idle pointer costs no tree walk.
 */
#include "engine/ui/UiSystem.h"

#include "engine/base/Log.h"
#include "engine/core/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextElement.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

// A function-local static is built on first use, so the list exists whenever the first UiSystem
// registers itself.
std::vector<std::pair<const Engine*, UiSystem*>>& systems() {
    static std::vector<std::pair<const Engine*, UiSystem*>> s;
    return s;
}

// Gathers the handlers before any is called, so the component list is not being walked while a
// handler changes it. Results follow component order.
std::vector<PointerHandler*> liveHandlers(Object& o, PointerEventKind kind) {
    std::vector<PointerHandler*> out;
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        auto* h = componentCast<PointerHandler>(c);
        if (h && c->isLive() && !c->isPendingDestroy() && h->handlesPointer(kind)) out.push_back(h);
    }
    return out;
}

// The pointer dispatcher's view of the live tree. A point whose answer is known takes it;
// any other walks the list, which is then built from the tree as it stood before the
// frame's first event.
class LiveScene final : public PointerScene<Ref<Object>> {
  public:
    // The known point and answer come from an earlier frame. When knownAt is set, list may be
    // empty, provided no other point will be hit-tested.
    LiveScene(std::vector<DrawItem> list, std::optional<Vec2> knownAt, Ref<Object> known)
        : list_(std::move(list)), knownAt_(knownAt), known_(std::move(known)) {}
    Ref<Object> hitTest(Vec2 screen) override {
        // Exact comparison is enough, because a resting pointer reports the very same position.
        Ref<Object> hit =
            knownAt_ && *knownAt_ == screen ? known_ : Ref<Object>(engine::hitTest(list_, screen));
        answered_ = {screen, hit};
        return hit;
    }
    // The last point hit-tested and its answer.
    const std::optional<std::pair<Vec2, Ref<Object>>>& answered() const { return answered_; }
    Ref<Object> parentOf(const Ref<Object>& n) override {
        Object* o = n.get();
        return o ? Ref<Object>(o->parent()) : Ref<Object>();
    }
    bool handles(const Ref<Object>& n, PointerEventKind kind) override {
        Object* o = n.get();
        // Objects that are inactive or about to be destroyed count as having no handlers.
        return o && alive(n) && !liveHandlers(*o, kind).empty();
    }
    void send(const Ref<Object>& n, PointerEventKind kind, const PointerEventData& e) override {
        Object* o = n.get();
        // Checked again at delivery, since an earlier event may have deactivated or destroyed the
        // object.
        if (!o || !alive(n)) return;
        for (PointerHandler* h : liveHandlers(*o, kind)) {
            // Caught per handler, so one failure is logged and the object's remaining handlers
            // still get the event.
            try {
                h->onPointer(kind, e);
            } catch (const std::exception& ex) {
                log::error("pointer handler on '" + o->path() + "' failed: " + ex.what());
            } catch (...) {
                log::error("pointer handler on '" + o->path() + "' failed");
            }
        }
    }
    bool alive(const Ref<Object>& n) override {
        Object* o = n.get();
        return o && o->activeInHierarchy() && !o->isPendingDestroy();
    }

  private:
    std::vector<DrawItem> list_;
    std::optional<Vec2> knownAt_;
    Ref<Object> known_;
    std::optional<std::pair<Vec2, Ref<Object>>> answered_;
};

nlohmann::json rectJson(const Rect& r) {
    return nlohmann::json::array({r.x, r.y, r.w, r.h});
}

} // namespace

// The callbacks capture this, so the object must stay at one address, and the engine must outlive
// it because the destructor calls back into it.
UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    registerUiComponents();
    systems().emplace_back(&engine, this);
    phases_.push_back(
        engine.addPhaseCallback(Phase::FrameStart, "ui.canvases", [this] { updateCanvases(); }));
    // Latching must come before pointer dispatch in the frame, since dispatch reads the frames it
    // produces.
    phases_.push_back(engine.addPhaseCallback(Phase::Platform, "ui.input", [this] { input_.latchFrame(); }));
    phases_.push_back(
        engine.addPhaseCallback(Phase::PointerDispatch, "ui.pointer", [this] { dispatchPointer(); }));
    phases_.push_back(
        engine.addPhaseCallback(Phase::Layout, "ui.layout", [this] { layout_.runPhase(engine_); }));
    observer_ = engine.addObserver([this](Object& o, ObjectChange c) { onObjectChange(o, c); });
    engine.setKeepWorldHook([this](Object& o, Object* p) { keepWorld(o, p); });
    dumpHook_ = engine.addDumpHook([this](const Object& o, nlohmann::json& j) { dump(o, j); });
}

UiSystem::~UiSystem() {
    for (CallbackId id : phases_)
        engine_.removePhaseCallback(id);
    engine_.removeObserver(observer_);
    engine_.removeDumpHook(dumpHook_);
    // This hook is a single slot without an id, so it is emptied with null instead of being
    // removed by id like the others.
    engine_.setKeepWorldHook(nullptr);
    std::erase_if(systems(), [this](auto& p) { return p.second == this; });
}

// A linear search by engine address; if two systems were bound to one engine, the one built first
// would be returned.
UiSystem* UiSystem::of(const Engine& engine) {
    for (auto& [e, s] : systems())
        if (e == &engine) return s;
    return nullptr;
}

void UiSystem::setScreenSize(Vec2 size) {
    // Each side is kept at 1 pixel or more, so a minimised window reporting 0 x 0 still gives a
    // non-zero size.
    screen_ = {std::max(1.f, size.x), std::max(1.f, size.y)};
    engine_.noteChange();
    layout_.noteScreenChanged();
    // Resizes the canvases now instead of waiting for the next frame start.
    updateCanvases();
}

void UiSystem::updateCanvases() {
    engine_.visitAll([](Object& o) {
        if (!o.activeInHierarchy()) return false;
        if (Canvas* c = o.getComponent<Canvas>(); c && c->isLive()) c->refresh();
        return true;
    });
}

Object* UiSystem::hitTest(Vec2 screen) {
    // Builds a new draw list on each call and neither reads nor updates the remembered hit, so it
    // is costlier than the lookup during dispatch.
    return engine::hitTest(buildDrawList(engine_), screen);
}

bool UiSystem::tap(Object& o) {
    auto corners = RectTransform(o).worldCorners();
    // The midpoint of two opposite corners is the centre even when the rect is rotated.
    Vec2 c = (corners[0] + corners[2]) * 0.5f;
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
    // Both events are only queued, and take effect when input is next latched. True therefore
    // means posted, not that the object was hit: something drawn above its centre would receive
    // the tap instead.
    input_.pointerDown(c);
    input_.pointerUp(c);
    return true;
}

InputField* UiSystem::focused() const {
    // Gives null both when nothing is focused and when the stored component is not an InputField.
    return dynamic_cast<InputField*>(focused_.get());
}

void UiSystem::setFocused(InputField* field) {
    InputField* old = focused();
    if (old == field) return;
    // Stored before the old field is deactivated, so code run by deactivate already sees the new
    // focus. The early return above stops a repeated call from ending the field's own edit.
    focused_ = field;
    if (old) old->deactivate();
}

void UiSystem::dispatchPointer() {
    const std::vector<PointerFrame>& frames = input_.pointerFrames();
    // A resting pointer over an unchanged tree hits what it hit before: the list (a walk of
    // the whole tree) is built only when a frame hit-tests a point whose answer is not known.
    const uint64_t changes = engine_.changeCount();
    // The remembered answer holds only while the change count is the same as when it was made.
    const bool known = lastHit_.valid && lastHit_.changes == changes;
    // One frame that hit-tests a new point is enough to need the list. If the pointer rested at
    // (10, 10) and now moves to (20, 20) the list is built; if it stays at (10, 10) in an
    // unchanged tree, it is not.
    const bool build = std::any_of(frames.begin(), frames.end(), [&](const PointerFrame& f) {
        return PointerDispatcher<Ref<Object>>::hitTests(f) && !(known && f.position == lastHit_.at);
    });
    LiveScene scene(build ? buildDrawList(engine_) : std::vector<DrawItem>{},
                    known ? std::optional<Vec2>(lastHit_.at) : std::nullopt, lastHit_.object);
    // Read once, so all pointer frames of this engine frame share the same time.
    double now = engine_.time().unscaledTime();
    for (const PointerFrame& f : frames) {
        // Frames go through one at a time and in order, because the dispatcher carries its state
        // from one to the next, and the focus check below needs the press target of this very
        // frame.
        dispatcher_.process(scene, f, now);
        // A press anywhere but on the focused field ends its edit.
        if (f.pressed)
            if (InputField* field = focused(); field && dispatcher_.pressTarget().get() != &field->object())
                field->deactivate();
    }
    // Handlers may have changed the tree since; the count taken before them says so.
    if (const auto& a = scene.answered()) lastHit_ = {changes, a->first, a->second, true};
}

void UiSystem::onObjectChange(Object& o, ObjectChange change) {
    // An object awaiting destruction is not reported to layout. The flag tells a change of the
    // rect itself from the other kinds.
    if (change != ObjectChange::PendingDestroy) layout_.noteChanged(o, change == ObjectChange::Rect);
    switch (change) {
    case ObjectChange::Children:
    case ObjectChange::Parent:
    case ObjectChange::Components:
    case ObjectChange::Enabled:
        // Changes of structure or enabled state also mark the object for layout. A rect change
        // does not reach this call; it is only noted above.
        layout_.mark(o);
        break;
    case ObjectChange::Active:
        // A canvas switched on is sized at once.
        if (o.activeInHierarchy())
            if (Canvas* c = o.getComponent<Canvas>(); c && c->isLive()) c->refresh();
        break;
    default:
        break;
    }
}

// Rewrites the object's rect fields so that its world matrix stays the same under the new parent.
// A null parent means the identity matrix and an empty rect.
void UiSystem::keepWorld(Object& o, Object* newParent) {
    Transform2D world = worldMatrixOf(o);
    Transform2D parentWorld = newParent ? worldMatrixOf(*newParent) : Transform2D{};
    Rect parentRect = newParent ? ownRectOf(*newParent) : Rect{};
    RectFields f = o.rect();
    // The fields are worked on as a copy and written back only on success; otherwise the object
    // keeps its old ones.
    if (rectmath::reparentKeepWorld(f, world, parentWorld, parentRect)) o.setRect(f);
}

void UiSystem::dump(const Object& o, nlohmann::json& out) {
    out["activeInHierarchy"] = o.activeInHierarchy();
    // RectTransform takes a non-const object, hence the cast; only the world bounds are read here.
    out["world"] = rectJson(RectTransform(const_cast<Object&>(o)).worldBounds());
    if (auto* t = o.getComponent<TextElement>()) out["text"] = t->text();
    // The sprite entry appears only when the image has a sprite, so readers of the dump must allow
    // for its absence.
    if (auto* i = o.getComponent<Image>(); i && i->sprite()) out["sprite"] = i->sprite()->name;
}

} // namespace engine
