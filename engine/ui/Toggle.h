#pragma once
// A toggle: a click flips is-on; setting is-on raises value-changed only on a real change
// and shows the check graphic only while on. In a toggle group, turning one on turns the
// others off; without allow-switch-off the last toggle that is on stays on.
#include "engine/core/Event.h"
#include "engine/core/PersistentCall.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
  public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    // Without raising value-changed.
    void setIsOnWithoutNotify(bool on) { set(on, false); }
    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* g);
    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* g);
    Event<bool>& onValueChanged() { return valueChanged_; }

    bool handlesPointer(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEventData& e) override;

    template <class V> void fields(V& v) {
        Selectable::fields(v);
        v("isOn", isOn_);
        v("group", group_);
        v("graphic", graphic_);
        v("onValueChanged", stored_);
    }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showGraphic();
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    PersistentEvent stored_;
    Event<bool> valueChanged_;
};

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    void setAllTogglesOff(bool notify = true);

    template <class V> void fields(V& v) { v("allowSwitchOff", allowSwitchOff_); }

  private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    void toggleTurnedOn(Toggle& t, bool notify);
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
