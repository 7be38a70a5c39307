#pragma once
// One currency's reward flight: up to 20 icons spill from a start point into up to three
// rings around it (the rings kept inside the screen) and then fly one by one to a target.
// OnDiamondFinish is raised at every landing, OnAnimationFinish after the last icon's own
// landing, and OnLastDiamondLaunched when the last icon starts; a flight of 0 icons
// raises nothing.
#include "economy/DiamondAnimation.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <deque>
#include <memory>
#include <vector>

class DiamondsLauncher : public engine::Component {
  public:
    engine::Ref<DiamondAnimation> diamondPrefab; // the icon every flying icon is made from
    float circleDelay = 0.05f;
    float diamondDelay = 0.02f;
    float border = 50;
    std::vector<int> circlesCapacity{5, 7, 8};
    float circleStep = 50;
    engine::Vec2 startPosition, spillPosition, targetPosition;
    engine::Ref<engine::Object> parentToDestroyAfterAnimation;
    std::deque<engine::Ref<DiamondAnimation>> diamondsPull;
    int count = 0;
    int counter = 0;
    engine::Event<> OnDiamondFinish;
    engine::Event<> OnAnimationFinish;
    engine::Event<> OnLastDiamondLaunched;

    void Init();
    // Targets are centred screen pixels (see DiamondAnimation); the holder is a new object
    // at the start point.
    void Play(int count, std::shared_ptr<const engine::Sprite> icon, float targetX, float targetY,
              engine::Object* holder, float scaleFactor);
    void SetToZero() { counter = 0; }
    int CapacitySum() const;
    // Rings needed for n icons (5 -> 1, 12 -> 2, 20 -> 3).
    int RingsFor(int n) const;
    // The ring centre for a start point: its x pulled in so that r rings stay `border`
    // inside half the screen width.
    engine::Vec2 RingCentre(engine::Vec2 start, int rings, float halfScreenWidth) const;

    template <class V> void fields(V& v) {
        v("diamondPrefab", diamondPrefab);
        v("circleDelay", circleDelay);
        v("diamondDelay", diamondDelay);
        v("border", border);
        v("circlesCapacity", circlesCapacity);
        v("circleStep", circleStep);
    }

  private:
    engine::Routine Rings();
    engine::Routine PlayCircleAnimation(int n, float radius);
    float HalfScreenWidth() const;
};

ENGINE_REGISTER_COMPONENT(DiamondsLauncher, engine::Component, "DiamondsLauncher");
