/*
 * Creates the pop-up button through the prefab factory and fills it from a config passed as
 * std::any. Each widget reference is optional and is tested before use, so a prefab may leave some
 * out.
 */
#include "foundation/ButtonTemplateHandler.h"

#include "foundation/Getter.h"
#include "foundation/PrefabFactory.h"

#include <stdexcept>

ButtonTemplateHandler* ButtonTemplateHandler::CreateButton(engine::Object* parent) {
    return dynamic_cast<ButtonTemplateHandler*>(
        PrefabFactory::CreateBaseUnit(UIUnitsNames::ButtonTemplate, parent));
}

Page* ButtonTemplateHandler::SetValues(const std::any& data) {
    // The pointer form of any_cast gives null on another type instead of throwing, so the error
    // below covers both an empty and a foreign value before any widget is touched.
    const auto* config = std::any_cast<ButtonTemplateConfig>(&data);
    if (!config) throw std::runtime_error("ButtonTemplateConfig for ButtonTemplate is Null!");

    if (actionNameText) actionNameText->setText(config->actionName);
    const bool hasCost = config->currencyValue > 0;
    // The picture also shows for an advert without a cost, while the amount needs a value above 0.
    if (currencyeImage) currencyeImage->object().setActive(hasCost || config->isAdVideo);
    if (currencyValueText) currencyValueText->object().setActive(hasCost);
    if (adVideoImage) adVideoImage->object().setActive(config->isAdVideo);

    if (OnClickButtonAnimation* press = onClickButtonAnimation(); press && config->uAction)
        press->OnEndAnimation.add(*this, config->uAction);

    // Every section other than Hearts gets the ticket.
    if (currencyeImage)
        currencyeImage->setSprite(
            Getter::GetSprite(config->currencyType == EShopSection::Hearts ? HeartSprite : TicketSprite));
    if (currencyValueText) currencyValueText->setText(std::to_string(config->currencyValue));
    return this;
}
