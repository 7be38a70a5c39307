#pragma once
// Where a purchase was started; every buy button carries one and hands it on.
enum class PurchaseSourceEnum : int {
    ShopOrVIP = 0,
    Home = 1,
    EndWindow = 2,
    PreviewWindow = 3,
    OnPremiumChoice = 4,
    OnWardrobeChoce = 5,
    OfferPopUp = 6,
    Slots = 7,
};
