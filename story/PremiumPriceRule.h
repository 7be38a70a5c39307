#pragma once
// The premium price rule: a premium amount times the catalogue multiplier of its kind
// (unique card, wardrobe item or plain premium choice), rounded half to even.
struct PremiumPriceRule {
    bool CatalogueLoaded = false; // without a catalogue every multiplier is 1
    float PremiumChoicesCostMultiplier = 1;
    float UniqueCardCoefficient = 1; // the catalogue's "UniqueCardСoefficient"
    float WardrobeChoiceCostMultiplier = 1;

    // Card first, then wardrobe, else the plain premium multiplier; exactly 0 counts as 1.
    float GetPremiumChoiceMuplitplier(bool isCard, bool isWardrobe) const;
    // The multiplier times the count in single precision, ties to even (1.5 x 3 = 4).
    int MupltiplyPremiumChoice(int count, bool isCard, bool isWardrobe) const;
};
