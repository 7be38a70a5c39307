#pragma once
// One tile of the card collection (unit kind CardUnit, inside a layout wrapper box): an
// open card shows its cached preview and opens the viewer when pressed; a closed card or
// a placeholder is a tile without a picture that takes no press.
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "foundation/BaseUnit.h"
#include "foundation/OnClickButtonAnimation.h"

#include <memory>
#include <optional>
#include <string>

class CardUnit : public BaseUnit {
  public:
    std::optional<std::string> key;
    engine::Ref<engine::Image> image;
    engine::Ref<OnClickButtonAnimation> press;
    engine::Ref<engine::Object> lockMark; // shown on a closed tile
    bool isOpenedCard = false;

    static CardUnit* CreateCardUnit(engine::Object* parent);
    Page* SetValues(const std::any& data) override;
    std::shared_ptr<const engine::Sprite> GetSprite() const;
    void ShowCard();

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("image", image);
        v("press", press);
        v("lockMark", lockMark);
    }
};

ENGINE_REGISTER_COMPONENT(CardUnit, Page, "CardUnit");
