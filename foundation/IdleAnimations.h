#pragma once
// Components that animate by themselves every frame (loading spinners, a rotating image, a
// scale pulse) or act once at start, and holders of template references with no
// behaviour. Rotation is about the object's own z axis; positive turns counter-clockwise.
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

// Turns 10 degrees clockwise every frame, whatever the frame time.
class Loading : public engine::Component {
  public:
    void update() override;
    template <class V> void fields(V&) {}
};

// Half a turn per second, clockwise.
class LightLoadingIconRotater : public engine::Component {
  public:
    void update() override;
    template <class V> void fields(V&) {}
};

// Speed degrees per second, counter-clockwise.
class RotateImage : public engine::Component {
  public:
    float Speed = 60;
    engine::Ref<engine::Object> _circle;
    void awake() override { _circle = &object(); }
    void update() override;
    template <class V> void fields(V& v) { v("Speed", Speed); }
};

// A pulse of the x and y scale between 1 - scaleValue and 1 + scaleValue; the routine is
// started by whoever wants the pulse.
class ScalingInUpdate : public engine::Component {
  public:
    float scaleValue = 0;
    float speed = 0;
    engine::Routine Scaling();
    template <class V> void fields(V& v) {
        v("scaleValue", scaleValue);
        v("speed", speed);
    }
};

// Switches MenuGO on when it starts.
class EnableMenu : public engine::Component {
  public:
    engine::Ref<engine::Object> MenuGO;
    void start() override;
    template <class V> void fields(V& v) { v("MenuGO", MenuGO); }
};

// Removes a developer cheat object from a scene as soon as it is created.
class DebugDestroyCHEATObject : public engine::Component {
  public:
    void awake() override;
    template <class V> void fields(V&) {}
};

class UICategoryPattern : public engine::Component {
  public:
    engine::Ref<engine::Object> ContentRTF;
    engine::Ref<engine::Image> TitleBckgImg;
    engine::Ref<engine::Text> TitleLabel;
    template <class V> void fields(V& v) {
        v("ContentRTF", ContentRTF);
        v("TitleBckgImg", TitleBckgImg);
        v("TitleLabel", TitleLabel);
    }
};

class SpriteCollection : public engine::Component {
  public:
    engine::AssetRef sprite1{"sprite", ""}, sprite2{"sprite", ""}, sprite3{"sprite", ""},
        sprite4{"sprite", ""}, sprite5{"sprite", ""}, sprite6{"sprite", ""}, sprite7{"sprite", ""},
        sprite8{"sprite", ""}, sprite9{"sprite", ""}, sprite10{"sprite", ""};
    template <class V> void fields(V& v) {
        v("sprite1", sprite1);
        v("sprite2", sprite2);
        v("sprite3", sprite3);
        v("sprite4", sprite4);
        v("sprite5", sprite5);
        v("sprite6", sprite6);
        v("sprite7", sprite7);
        v("sprite8", sprite8);
        v("sprite9", sprite9);
        v("sprite10", sprite10);
    }
};

// Markers with no behaviour.
class SimpleJSON : public engine::Component {};
class DestroyGameobjectPRO : public engine::Component {};
class TempChecking : public engine::Component {};

ENGINE_REGISTER_COMPONENT(Loading, engine::Component, "Loading");
ENGINE_REGISTER_COMPONENT(LightLoadingIconRotater, engine::Component, "LightLoadingIconRotater");
ENGINE_REGISTER_COMPONENT(RotateImage, engine::Component, "RotateImage");
ENGINE_REGISTER_COMPONENT(ScalingInUpdate, engine::Component, "ScalingInUpdate");
ENGINE_REGISTER_COMPONENT(EnableMenu, engine::Component, "EnableMenu");
ENGINE_REGISTER_COMPONENT(DebugDestroyCHEATObject, engine::Component, "DebugDestroyCHEATObject");
ENGINE_REGISTER_COMPONENT(UICategoryPattern, engine::Component, "UICategoryPattern");
ENGINE_REGISTER_COMPONENT(SpriteCollection, engine::Component, "SpriteCollection");
ENGINE_REGISTER_COMPONENT(SimpleJSON, engine::Component, "SimpleJSON");
ENGINE_REGISTER_COMPONENT(DestroyGameobjectPRO, engine::Component, "DestroyGameobjectPRO");
ENGINE_REGISTER_COMPONENT(TempChecking, engine::Component, "TempChecking");
