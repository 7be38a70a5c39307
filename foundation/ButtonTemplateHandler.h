#pragma once
// The pop-up button: a caption, an optional cost (a heart or ticket picture with the
// amount) or an advert mark, and an action that runs when the button's press animation
// has ended, not on the raw click.
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"
#include "foundation/InfoConfig.h"
#include "foundation/OnClickButtonAnimation.h"

class ButtonTemplateHandler : public BaseUnit {
  public:
    static constexpr const char* HeartSprite = "heart_icon0";
    static constexpr const char* TicketSprite = "ticket_icon";

    engine::Ref<engine::Image> substrateImage;
    engine::Ref<engine::TextElement> actionNameText;
    engine::Ref<engine::Image> currencyeImage;
    engine::Ref<engine::Image> adVideoImage;
    engine::Ref<engine::TextElement> currencyValueText;

    // A unit of kind ButtonTemplate under `parent`; none when it is of another class.
    static ButtonTemplateHandler* CreateButton(engine::Object* parent);
    // Fills the button from a ButtonTemplateConfig; anything else is an error.
    Page* SetValues(const std::any& data) override;
    OnClickButtonAnimation* onClickButtonAnimation() const { return getComponent<OnClickButtonAnimation>(); }

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("substrateImage", substrateImage);
        v("actionNameText", actionNameText);
        v("currencyeImage", currencyeImage);
        v("adVideoImage", adVideoImage);
        v("currencyValueText", currencyValueText);
    }
};

ENGINE_REGISTER_COMPONENT(ButtonTemplateHandler, Page, "ButtonTemplateHandler");
