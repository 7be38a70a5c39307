/*
 * Keeps a toggle's on state, its graphic and its group in step. User clicks and setters both
 * funnel into one private setter, which checks the group's rule, stores the state, switches the
 * graphic, has the group turn the others off, and raises the events last. Live toggles join their
 * group on enable and leave it on disable, so the group's list follows what is enabled.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::onEnable() {
    Selectable::onEnable();
    if (ToggleGroup* g = group_.get()) g->add(*this);
    showGraphic();
}

void Toggle::onDisable() {
    Selectable::onDisable();
    if (ToggleGroup* g = group_.get()) g->remove(*this);
}

void Toggle::setGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->remove(*this);
    group_ = g;
    // A toggle that is not live only remembers the group; onEnable adds it later.
    if (g && isLive()) {
        g->add(*this);
        if (isOn_) g->toggleTurnedOn(*this, true);
    }
}

void Toggle::setGraphic(Graphic* g) {
    graphic_ = g;
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.get();
    bool groupLive = g && g->isLive() && isLive();
    // The only toggle on in a group that must keep one on stays on.
    if (!on && groupLive && !g->allowSwitchOff()) {
        // activeToggles still includes this toggle, because isOn_ has not changed yet, so it must
        // be excluded when looking for another one.
        bool otherOn = false;
        for (Toggle* t : g->activeToggles())
            otherOn |= t != this;
        if (!otherOn) return;
    }
    // The state changes before anything is raised, and the rest of the group goes off before this
    // toggle's own events, so its listeners see a settled group.
    isOn_ = on;
    showGraphic();
    if (on && groupLive) g->toggleTurnedOn(*this, notify);
    if (notify) {
        stored_.invoke();
        valueChanged_.invoke(isOn_);
    }
}

bool Toggle::handlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::handlesPointer(kind);
}

void Toggle::onPointer(PointerEventKind kind, const PointerEventData& e) {
    if (kind != PointerEventKind::Click) return Selectable::onPointer(kind, e);
    if (!isLive() || !isInteractable()) return;
    setIsOn(!isOn_);
}

void ToggleGroup::add(Toggle& t) {
    for (auto& r : toggles_)
        if (r.get() == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::remove(Toggle& t) {
    // Empty refs are dropped in the same pass.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isLive() && t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::anyTogglesOn() const {
    return !activeToggles().empty();
}

void ToggleGroup::toggleTurnedOn(Toggle& on, bool notify) {
    // Walks a copy because the listeners invoked below may enable, disable or regroup toggles,
    // which edits toggles_. Writing isOn_ directly skips the keep-one-on check in set.
    for (auto& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.get(); t && t != &on && t->isOn()) {
            t->isOn_ = false;
            t->showGraphic();
            if (notify) {
                t->stored_.invoke();
                t->valueChanged_.invoke(false);
            }
        }
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    bool old = allowSwitchOff_;
    // Lifted for the loop, since otherwise set would refuse to turn off the last toggle that is
    // on.
    allowSwitchOff_ = true;
    for (auto& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.get()) t->set(false, notify);
    allowSwitchOff_ = old;
}

} // namespace engine
