#pragma once
// The chat mode's loading overlay: a spinner that turns while shown, with the loading text
// and one dot per quarter turn. Shows and hides are not counted.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

class LoadingView : public engine::Component {
  public:
    static inline engine::Ref<LoadingView> instance;
    static LoadingView* Instance() { return instance.get(); }

    engine::Ref<engine::Object> container;
    engine::Ref<engine::TextElement> text;
    engine::Ref<engine::Image> image;
    float rotationSpeed = 270; // degrees per second

    void Show();
    void Hide();
    bool IsShown() const;
    // The dots for a spinner angle in degrees (0 to under 360).
    static int PointsFor(float angle);

    void awake() override;
    void update() override;

    template <class V> void fields(V& v) {
        v("container", container);
        v("text", text);
        v("image", image);
        v("rotationSpeed", rotationSpeed);
    }
};

ENGINE_REGISTER_COMPONENT(LoadingView, engine::Component, "LoadingView");
