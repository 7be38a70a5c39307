#pragma once
// What the store reaches of the home screen manager, which lives in a subsystem built on
// this one: the canvas width, the counters, the store rebuild, the scroll routine and the
// offer activation. The home fills them when the store is installed; an empty hook is
// skipped (a 1080-wide canvas, no counters).
#include "economy/OfferType.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <vector>

struct StoreLinks {
    // Width of the home canvas (UIManager::CanvasRect).
    static inline std::function<float()> canvasWidth;
    // UIManager::UpdateCurrencyInfo and UIManager::UpdateStore.
    static inline std::function<void()> updateCurrencyInfo;
    static inline std::function<void()> updateStore;
    // The home's tickets counter (UIManager::ticketsAmount).
    static inline std::function<engine::TextElement*()> ticketsCounter;
    // The offer controller's activation attempt.
    static inline std::function<void(const std::vector<OfferType>&)> tryActivateOffer;
    // UIManager::Scrolling.
    static inline std::function<engine::Routine(engine::Ref<engine::ScrollView>, engine::RoutineHandle,
                                                float)>
        scrolling;

    template <class V> static void Hooks(V& v) {
        v("canvasWidth", "home", canvasWidth);
        v("updateCurrencyInfo", "home", updateCurrencyInfo);
        v("updateStore", "home", updateStore);
        v("ticketsCounter", "home", ticketsCounter);
        v("tryActivateOffer", "economy", tryActivateOffer);
        v("scrolling", "home", scrolling);
    }

    static float CanvasWidth() { return canvasWidth ? canvasWidth() : 1080.0f; }
    static void TryActivateOffer(const std::vector<OfferType>& offers) {
        if (tryActivateOffer) tryActivateOffer(offers);
    }
    static void Reset() {
        canvasWidth = nullptr;
        updateCurrencyInfo = nullptr;
        updateStore = nullptr;
        ticketsCounter = nullptr;
        tryActivateOffer = nullptr;
        scrolling = nullptr;
    }
};
