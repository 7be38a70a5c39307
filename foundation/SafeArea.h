#pragma once
// The two safe-area insets: SafeRect anchors a panel to the safe part of the screen (which
// it takes as the whole screen), SafeAreaUI keeps its rectangle's top edge below the
// device's unsafe top band and publishes that band in canvas units.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

class SafeRect : public engine::Component {
  public:
    bool fakeIPhone_X = false;
    bool ignoreBotOffset = true;
    bool ignoreTopOffset = false;
    engine::Ref<engine::Object> panel;
    engine::Rect rect;

    // The whole screen in pixels.
    engine::Rect GetSafeArea() const;
    void ApplySafeArea(engine::Rect area);

    void awake() override;
    template <class V> void fields(V& v) {
        v("fakeIPhone_X", fakeIPhone_X);
        v("ignoreBotOffset", ignoreBotOffset);
        v("ignoreTopOffset", ignoreTopOffset);
    }
};

class SafeAreaUI : public engine::Component {
  public:
    // The unsafe band at the top in canvas units, read by the reading screen.
    static inline float safeOffset = 0;
    bool toUpdate = false;
    float scaleFactor = 0;
    engine::Ref<engine::Canvas> canvas;

    void SetSafeArea();
    void awake() override;
    void update() override;
    template <class V> void fields(V& v) { v("toUpdate", toUpdate); }
};

ENGINE_REGISTER_COMPONENT(SafeRect, engine::Component, "SafeRect");
ENGINE_REGISTER_COMPONENT(SafeAreaUI, engine::Component, "SafeAreaUI");
