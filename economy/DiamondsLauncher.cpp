/*
 * Turns a reward amount into inactive icon copies and launches them ring by ring from timed
 * routines. Play fills the queue and sets the count and positions, Rings splits that count over
 * the rings, and PlayCircleAnimation takes icons from the queue and starts their flight. The last
 * icon is recognised by counter reaching count. Play resets neither counter nor the queue, so
 * SetToZero and Init belong before a new flight.
 */
#include "economy/DiamondsLauncher.h"

#include "economy/RewardsRandom.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "foundation/OwnDebug.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void DiamondsLauncher::Init() {
    diamondsPull = {};
}

int DiamondsLauncher::CapacitySum() const {
    return std::accumulate(circlesCapacity.begin(), circlesCapacity.end(), 0);
}

// Adds up capacities from the first ring on: with 5, 7 and 8, 13 icons pass 5 and 12 and stop at
// 20, giving 3. Zero icons still give 1 there, and a number above the sum gives every ring.
int DiamondsLauncher::RingsFor(int n) const {
    int sum = 0;
    for (size_t i = 0; i < circlesCapacity.size(); ++i) {
        sum += circlesCapacity[i];
        if (sum >= n) return static_cast<int>(i) + 1;
    }
    return static_cast<int>(circlesCapacity.size());
}

engine::Vec2 DiamondsLauncher::RingCentre(engine::Vec2 start, int rings, float halfScreenWidth) const {
    const float half = std::floor(halfScreenWidth);
    engine::Vec2 centre = start;
    // With half 400, border 50, step 50 and 3 rings, a start at x = 300 reaches 450, past the
    // limit of 350, so the centre moves to 200, or to -200 for a start at -300.
    if (circleStep * static_cast<float>(rings) + std::fabs(start.x) > half - border) {
        const float x = half - border - circleStep * static_cast<float>(rings);
        centre.x = start.x < 0 ? -x : x;
    }
    return centre;
}

float DiamondsLauncher::HalfScreenWidth() const {
    return engine::RectTransform(object().root()).worldBounds().w / 2;
}

void DiamondsLauncher::Play(int requested, std::shared_ptr<const engine::Sprite> icon, float targetX,
                            float targetY, engine::Object* holder, float scaleFactor) {
    // The same holder may be passed again; it is then kept, as the new icons need it as their
    // parent.
    if (engine::Object* previous = parentToDestroyAfterAnimation.get(); previous && previous != holder)
        engine::destroy(*previous);
    parentToDestroyAfterAnimation = holder;
    // Icons beyond the rings' capacity are dropped: 30 requested become 20 with the default rings.
    const int n = std::min(requested, CapacitySum());
    DiamondAnimation* prefab = diamondPrefab.get();
    if (!holder || !prefab) {
        OwnDebug::LogError("DiamondsLauncher: no holder or icon template");
        return;
    }
    holder->setParent(&object(), true);
    const float scale = 0.35f * std::max(scaleFactor, 1.0f);
    for (int i = 0; i < n; ++i) {
        engine::Object& copy = engine::instantiate(prefab->object(), holder);
        // Copies stay inactive until PlayCircleAnimation reaches them.
        copy.setActive(false);
        copy.setLocalScale({scale, scale, scale});
        auto* diamond = copy.getComponent<DiamondAnimation>();
        if (!diamond) continue;
        if (engine::Image* image = copy.getComponent<engine::Image>()) {
            image->setSprite(icon);
            diamond->img = image;
        }
        diamondsPull.push_back(diamond);
    }
    count = n;
    OwnDebug::Log("Diamond Animator Count: " + std::to_string(count));
    startPosition = DiamondAnimation::CentredPosition(*holder);
    targetPosition = {targetX, targetY};
    if (n > 0) startRoutine(Rings());
}

engine::Routine DiamondsLauncher::Rings() {
    int n = std::min(count, CapacitySum());
    const int rings = RingsFor(n);
    const int total = rings * (rings + 1) / 2;
    spillPosition = RingCentre(startPosition, rings, HalfScreenWidth());
    for (int ring = rings; ring >= 2; --ring) {
        // The share is taken from what the outer rings left: 20 icons give 3 * 20 / 6 = 10, then 2
        // * 10 / 6 = 3, and the innermost ring gets the remaining 7, so rounding loses no icon.
        const int inRing = ring * n / total;
        startRoutine(PlayCircleAnimation(inRing, circleStep * static_cast<float>(ring)));
        n -= inRing;
        co_await engine::waitSeconds(circleDelay);
    }
    startRoutine(PlayCircleAnimation(n, circleStep));
}

engine::Routine DiamondsLauncher::PlayCircleAnimation(int n, float radius) {
    std::vector<int> slots(static_cast<size_t>(std::max(n, 0)));
    std::iota(slots.begin(), slots.end(), 0);
    // Shuffles the slots so that icons do not fill the ring in order. Range must leave out its
    // upper bound, since slot n does not exist.
    for (int k = n; k >= 2; --k)
        std::swap(slots[static_cast<size_t>(k - 1)], slots[static_cast<size_t>(RewardsRandom::Range(0, k))]);
    // The callbacks run later, so they hold a reference they can test instead of a bare this.
    engine::Ref<DiamondsLauncher> self = this;
    for (int i = 0; i < n; ++i) {
        if (diamondsPull.empty()) co_return;
        engine::Ref<DiamondAnimation> head = diamondsPull.front();
        diamondsPull.pop_front();
        diamondsPull.push_back(head);
        DiamondAnimation* diamond = head.get();
        if (!diamond) continue;
        diamond->object().setActive(true);
        counter += 1;
        std::function<void()> last;
        bool toCenter = false;
        if (counter == count) {
            OnLastDiamondLaunched.invoke();
            last = [self] {
                if (DiamondsLauncher* l = self.get()) l->OnAnimationFinish.invoke();
            };
            // A last icon alone in its ring spills only half the radius, 25 instead of 50.
            toCenter = n == 1;
        }
        diamond->SpillAnimation(
            slots[static_cast<size_t>(i)], n, toCenter ? radius / 2 : radius, startPosition, spillPosition,
            targetPosition,
            [self] {
                if (DiamondsLauncher* l = self.get()) l->OnDiamondFinish.invoke();
            },
            std::move(last), toCenter);
        // Dividing by n spreads one diamondDelay over the whole ring: 10 icons wait 0.002 s each.
        co_await engine::waitSeconds(diamondDelay / static_cast<float>(n));
    }
}
