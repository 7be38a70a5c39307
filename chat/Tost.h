#pragma once
// The chat mode's toast: a short message that fades in, stays for a time that grows with
// its length, and fades out. One instance serves every chat screen (and the
// translation-review pop-up).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextElement.h"

#include <string>

class Tost : public engine::Component {
  public:
    static inline engine::Ref<Tost> Instance;

    float showTime = 0.25f;
    float hideTime = 0.25f;
    float lifeTime = 2.0f;
    float timeForChar = 0.05f;
    engine::Ref<engine::TextElement> tostMsg;
    engine::Ref<engine::OpacityGroup> tostGroup; // its object is the toast
    engine::Ref<engine::Button> button;

    // Restarts from the fade-in with the new text, whatever state the toast is in.
    void Show(const std::string& message);
    void Hide();

    void awake() override;

    template <class V> void fields(V& v) {
        v("showTime", showTime);
        v("hideTime", hideTime);
        v("lifeTime", lifeTime);
        v("timeForChar", timeForChar);
        v("tostMsg", tostMsg);
        v("tostGroup", tostGroup);
        v("button", button);
    }
    template <class M> static void methods(M& m) { m("Hide", &Tost::Hide); }

  private:
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
    void SetAlpha(float a);
    engine::RoutineHandle fade_;
};

ENGINE_REGISTER_COMPONENT(Tost, engine::Component, "Tost");
