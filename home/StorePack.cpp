/*
 * Fills one store pack from its config: picture, ribbon, price and amount. Each element is
 * optional, and one missing from the template is skipped.
 */
#include "home/StorePack.h"

#include "foundation/Getter.h"
#include "foundation/OnClickButtonAnimation.h"

#include <sstream>

namespace {

// The first sprite with exactly this name, or null; callers then keep the picture already set.
UISpritePtr storeSprite(const std::string& name) {
    for (const UISpritePtr& sprite : Getter::StoreSprites())
        if (sprite && sprite->name == name) return sprite;
    return nullptr;
}

std::string priceText(float price) {
    std::ostringstream out;
    // Default stream output drops trailing zeros and keeps six significant digits: 4.99 gives
    // "4.99" and 5 gives "5", where std::to_string would give "4.990000".
    out << price;
    return out.str();
}

} // namespace

void StorePack::SetPackData(const StorePackConfig& config) {
    if (engine::Image* image = packImage.get())
        if (UISpritePtr sprite = storeSprite(config.spriteName)) image->setSprite(sprite);
    if (engine::Image* ribbon = ribbonImage.get()) {
        // Set both ways, so refilling a pack with None hides an earlier ribbon.
        ribbon->object().setActive(config.ribbonType != RibbonType::None);
        if (config.ribbonType != RibbonType::None) {
            if (UISpritePtr sprite = storeSprite(ToString(config.ribbonType))) ribbon->setSprite(sprite);
            if (engine::TextElement* text = ribbonText.get()) text->setText("Action!");
        }
    }
    if (engine::TextElement* text = priseText.get()) text->setText(priceText(config.price) + "$");
    if (engine::TextElement* text = valueText.get()) text->setText(std::to_string(config.amount));
    if (auto* click = object().getComponentInChildren<OnClickButtonAnimation>(true))
        click->OnEndAnimation.add(*this, [] {});
}
