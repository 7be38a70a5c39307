#pragma once
// One flying currency icon of a reward flight: it spills from the start point to a spot
// on its ring, fading in, waits a moment, flies to the target, calls back on landing and
// is destroyed half a second later. Positions are screen pixels measured from the centre
// of the root canvas; motion is stepped once a frame with the frame time.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

#include <functional>
#include <vector>

// An easing curve as (time, value) keys, linear between them; values are clamped to 0..1
// by the caller.
struct EaseCurve {
    std::vector<engine::Vec2> keys;
    float Evaluate(float t) const;
};

class DiamondAnimation : public engine::Component {
  public:
    std::vector<engine::Vec2> spillCurve{{0, 0}, {0.4f, 0.75f}, {1, 1}};
    std::vector<engine::Vec2> moveCurve{{0, 0}, {0.6f, 0.45f}, {1, 1}};
    float spillTime = 0.2f;
    float moveTime = 0.5f;
    float delay = 0.05f;
    float alphaMultiplayer = 0.5f;
    engine::Vec2 targetPosition;
    engine::Ref<engine::Image> img;
    std::function<void()> onDiamondFinish, onLastFinish;

    void SpillAnimation(int number, int maxNumber, float radius, engine::Vec2 start, engine::Vec2 spill,
                        engine::Vec2 target, std::function<void()> onFinish, std::function<void()> onLast,
                        bool toCenter);

    // Where the icon stands, in centred screen pixels.
    engine::Vec2 Position() const;
    void SetPosition(engine::Vec2 centred);
    // The centre of an object's rectangle in centred screen pixels.
    static engine::Vec2 CentredPosition(const engine::Object& o);

    template <class V> void fields(V& v) {
        v("spillCurve", spillCurve);
        v("moveCurve", moveCurve);
        v("spillTime", spillTime);
        v("moveTime", moveTime);
        v("delay", delay);
        v("alphaMultiplayer", alphaMultiplayer);
    }

    void awake() override;

  private:
    engine::Routine Spill(engine::Vec2 start, engine::Vec2 spillPoint);
    void SetAlpha(float alpha);
};

ENGINE_REGISTER_COMPONENT(DiamondAnimation, engine::Component, "DiamondAnimation");
