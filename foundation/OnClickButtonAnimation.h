#pragma once
// The press animation of menu buttons, covers, store packs, card tiles and pop-up buttons:
// a click shrinks the object from scale 1 to scaleSizeForAnimation and grows it back (0.1 s
// each way with the defaults), and only then raises OnEndAnimation, where the button's real
// action listens. A click while the animation runs is ignored: one click, one action.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

class OnClickButtonAnimation : public engine::Component {
  public:
    // Length of each half in progress units, and progress units per second.
    float durationAnimation = 1;
    float speedAnimation = 10;
    float scaleSizeForAnimation = 0.9f;
    // What is scaled; the component's own object when none.
    engine::Ref<engine::Object> animatingTransform;
    engine::Event<> OnEndAnimation;

    // Starts the press animation unless one is running.
    void Animation();
    bool IsAnimating() const { return animation_.running(); }
    // The button on the same object, bound when the component starts.
    engine::Button* btn() const { return btn_.get(); }

    template <class V> void fields(V& v) {
        v("durationAnimation", durationAnimation);
        v("speedAnimation", speedAnimation);
        v("scaleSizeForAnimation", scaleSizeForAnimation);
        v("animatingTransform", animatingTransform);
    }
    template <class M> static void methods(M& m) { m("Animation", &OnClickButtonAnimation::Animation); }

    void start() override;

  private:
    engine::Routine Press();
    engine::Ref<engine::Button> btn_;
    engine::RoutineHandle animation_;
};

ENGINE_REGISTER_COMPONENT(OnClickButtonAnimation, engine::Component, "OnClickButtonAnimation");
