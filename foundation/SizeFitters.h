#pragma once
// Self-made fitters placed on template objects, each working by itself every frame (the
// second content fitter once): widths over the children, a box around a whole tree, an
// image that envelops its parent at the picture's ratio, a height that follows a target,
// the one-line text alignment, and a content-size fit capped at a maximum. The sizes they
// set are the rectangle's size relative to its anchors.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

class MyContentSizeFitter : public engine::Component {
  public:
    void update() override;
    template <class V> void fields(V&) {}
};

class MyContentSizeFitterV2 : public engine::Component {
  public:
    bool vertical = false, horisontal = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool setuped = false;

    void ChechChild(engine::Object& t);
    void update() override;
    template <class V> void fields(V& v) {
        v("vertical", vertical);
        v("horisontal", horisontal);
    }
};

class MyEnvelopeParent : public engine::Component {
  public:
    void update() override;
    template <class V> void fields(V&) {}
};

class SizeBy : public engine::Component {
  public:
    engine::Ref<engine::Object> target;
    float bottom = 0;

    void Init();
    void update() override { Init(); }
    template <class V> void fields(V& v) {
        v("target", target);
        v("bottom", bottom);
    }
};

class TMPOneLineAlign : public engine::Component {
  public:
    int oneLineAlignment = 514;   // middle-centre
    int multiLineAlignment = 513; // middle-left

    void update() override;
    template <class V> void fields(V& v) {
        v("oneLineAlignment", oneLineAlignment);
        v("multiLineAlignment", multiLineAlignment);
    }
};

class MyLayoutElement : public engine::Component {
  public:
    bool maxHeightEnable = false;
    float maxHeight = 0;
    bool maxWidthEnable = false;
    float maxWidth = 0;

    void update() override;
    template <class V> void fields(V& v) {
        v("maxHeightEnable", maxHeightEnable);
        v("maxHeight", maxHeight);
        v("maxWidthEnable", maxWidthEnable);
        v("maxWidth", maxWidth);
    }
};

ENGINE_REGISTER_COMPONENT(MyContentSizeFitter, engine::Component, "MyContentSizeFitter");
ENGINE_REGISTER_COMPONENT(MyContentSizeFitterV2, engine::Component, "MyContentSizeFitterV2");
ENGINE_REGISTER_COMPONENT(MyEnvelopeParent, engine::Component, "MyEnvelopeParent");
ENGINE_REGISTER_COMPONENT(SizeBy, engine::Component, "SizeBy");
ENGINE_REGISTER_COMPONENT(TMPOneLineAlign, engine::Component, "TMPOneLineAlign");
ENGINE_REGISTER_COMPONENT(MyLayoutElement, engine::Component, "MyLayoutElement");
