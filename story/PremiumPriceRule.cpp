/*
 * Chooses one multiplier by kind, scales a premium count by it in float, and leaves the rounding
 * to engine::number::roundToInt.
 */
#include "story/PremiumPriceRule.h"

#include "engine/base/NumberText.h"

float PremiumPriceRule::GetPremiumChoiceMuplitplier(bool isCard, bool isWardrobe) const {
    if (!CatalogueLoaded) return 1.f;
    float value = isCard ? UniqueCardCoefficient
                         : (isWardrobe ? WardrobeChoiceCostMultiplier : PremiumChoicesCostMultiplier);
    // Without this, a multiplier of 0 would turn every amount into 0.
    return value == 0.f ? 1.f : value;
}

int PremiumPriceRule::MupltiplyPremiumChoice(int count, bool isCard, bool isWardrobe) const {
    float product = GetPremiumChoiceMuplitplier(isCard, isWardrobe) * static_cast<float>(count);
    return engine::number::roundToInt(product);
}
