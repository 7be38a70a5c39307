#pragma once
// The developer cheat panel: it removes itself (and its panel) as soon as it starts. Its
// actions exist but are attached to nothing, so none of them can run in the game.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "economy/EShopSection.h"
#include "engine/ui/Button.h"

#include <functional>

class DebugHelper : public engine::Component {
  public:
    engine::Ref<engine::Button> tickets_0, hearts_0, tickets_999, hearts_999, endChapter, endBook;
    engine::Ref<engine::Object> debugPanel;

    // The currency call of the store (negative spends) and the end-of-book page of the reading
    // screen, which this panel would reach.
    static inline std::function<void(EShopSection section, int amount)> useCurrencies;
    static inline std::function<void()> showEndBookPage;
    template <class V> static void Hooks(V& v) {
        v("useCurrencies", "economy", useCurrencies);
        v("showEndBookPage", "reading", showEndBookPage);
    }

    void start() override;

    void SpendAllTickets();
    void SpendAllHearts();
    void AddTickets();
    void AddHearts();
    void EndChapter();
    void EndBook();

    template <class V> void fields(V& v) {
        v("tickets_0", tickets_0);
        v("hearts_0", hearts_0);
        v("tickets_999", tickets_999);
        v("hearts_999", hearts_999);
        v("endChapter", endChapter);
        v("endBook", endBook);
        v("debugPanel", debugPanel);
    }
};

ENGINE_REGISTER_COMPONENT(DebugHelper, engine::Component, "DebugHelper");
