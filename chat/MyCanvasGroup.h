#pragma once
// A fading group for list rows and page blocks: Show fades its own object in from
// transparent, Hide fades it out and then switches it off.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/OpacityGroup.h"
#include "foundation/CoroutineTemplate.h"

class MyCanvasGroup : public engine::Component {
  public:
    float fadeTime = 1;
    engine::Ref<engine::OpacityGroup> CanvasGroup;

    float Alpha() const { return CanvasGroup ? CanvasGroup->alpha() : 1.0f; }
    void Alpha(float a);
    void Show();
    void Hide();

    void awake() override;

    template <class V> void fields(V& v) { v("fadeTime", fadeTime); }

  private:
    engine::RoutineHandle fade_;
};

ENGINE_REGISTER_COMPONENT(MyCanvasGroup, engine::Component, "MyCanvasGroup");
