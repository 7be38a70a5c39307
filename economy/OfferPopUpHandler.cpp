// The pop-up of an offer.
#include "economy/OfferPopUpHandler.h"

#include "economy/OfferBannerHandler.h"
#include "economy/StorePurchasePlatform.h"
#include "engine/core/Engine.h"
#include "engine/ui/Fitters.h"
#include "foundation/Extensions.h"
#include "foundation/Getter.h"
#include "foundation/Localiz.h"
#include "foundation/PrefabFactory.h"
#include "foundation/UIScreen.h"
#include "foundation/UnitLinks.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

void setText(const engine::Ref<engine::TextElement>& text, const std::string& value) {
    if (engine::TextElement* t = text.get()) t->setText(value);
}

// When the path yields no sprite, the image keeps the one it already has.
void setSprite(engine::Image* image, const std::string& path) {
    if (image)
        if (UISpritePtr sprite = Getter::GetSpriteByPath(path)) image->setSprite(sprite);
}

// The four sprites of a kind: person, name, buy button, close; none for the kinds without art.
std::optional<std::array<std::string, 4>> popUpSprites(OfferType type) {
    const OfferType art = OfferBannerHandler::ArtKind(type);
    if (art == OfferType::MerryXmas || art == OfferType::HelpingHand || art == OfferType::None) return std::nullopt;
    // For the art kind Smile this gives Offers/Smile/popUp, Offers/Smile/name, Offers/buttonBlue
    // and Offers/Smile/exit. Only the buy button's picture is shared between kinds.
    const std::string root = "Offers/" + std::string(ToString(art)) + "/";
    const bool blue = art == OfferType::FirstEntry || art == OfferType::Smile;
    return std::array<std::string, 4>{root + "popUp", root + "name", blue ? "Offers/buttonBlue" : "Offers/buttonGreen",
                                      root + "exit"};
}

// Kinds whose close button, name and timer SetSprites moves. It is asked with the offer's own
// type, not with its art kind.
bool wideLayout(OfferType type) {
    return type == OfferType::HappyHours || type == OfferType::EndlessJourney || type == OfferType::FabulousChance ||
           type == OfferType::WelcomeBack;
}

} // namespace

// Throws instead of returning null, so callers can use the result unchecked.
OfferPopUpHandler* OfferPopUpHandler::CreateOfferPopUpHandler() {
    auto* popUp = dynamic_cast<OfferPopUpHandler*>(PrefabFactory::CreateBaseUnit(UIUnitsNames::Offer, UnitLinks::PopUpParent()));
    if (!popUp) throw std::runtime_error("the Offer template carries no offer pop-up");
    return popUp;
}

// The data must hold an InAppData by value; a pointer or an empty any throws before anything on
// the pop-up has changed. A product without an offer record is accepted and shows 0 hearts and 0
// tickets.
Page* OfferPopUpHandler::SetValues(const std::any& data) {
    const InAppData* product = std::any_cast<InAppData>(&data);
    if (!product) throw std::invalid_argument("OfferPopUpHandler needs an InAppData");
    if (auto* fitter = object().getComponentInChildren<engine::AspectRatioFitter>(true)) {
        const engine::Vec2 screen = UIScreen::Size();
        // On a screen wider than the fitter's ratio the height has to drive the width. With a
        // ratio of 1.5, a screen of 1800 by 1000 (1.8) switches and one of 1400 by 1000 (1.4) does
        // not. The height test guards the division.
        if (screen.y > 0 && screen.x / screen.y > fitter->aspectRatio()) {
            fitter->setAspectMode(engine::AspectMode::HeightControlsWidth);
            engine::RectTransform(fitter->object()).setSizeDelta({0, 0});
        }
    }
    // Stored before StartTimer and Buy, which read the offer from this member and not from the
    // argument.
    inAppData = *product;
    SetSprites(*product);
    const SaleItemSet* record = product->saleItemSet.get();
    setText(heartsAmountText, std::to_string(record ? record->heartsAmount : 0));
    setText(ticketsAmountText, std::to_string(record ? record->ticketsAmount : 0));
    if (engine::TextElement* crossed = crossedPriceText.get()) crossed->object().setActive(false);
    setText(priceText, Localiz::GetLocalPrice(product->marketID));
    setText(nameText, OfferBannerHandler::NameOf(record ? static_cast<OfferType>(record->offerTypeInt) : OfferType::None));
    AddListeners();
    // Kept last: an offer with no time left ends inside this call, so Hide() may already have run
    // when SetValues returns.
    StartTimer();
    return this;
}

void OfferPopUpHandler::SetSprites(const InAppData& data) {
    const auto type =
        data.saleItemSet ? static_cast<OfferType>(data.saleItemSet->offerTypeInt) : OfferType::None;
    if (auto sprites = popUpSprites(type)) {
        setSprite(personImage.get(), (*sprites)[0]);
        setSprite(offerNameImage.get(), (*sprites)[1]);
        if (OnClickButtonAnimation* buy = buyButton.get()) setSprite(buy->getComponent<engine::Image>(), (*sprites)[2]);
        if (engine::Button* exit = close.get()) setSprite(exit->getComponent<engine::Image>(), (*sprites)[3]);
    }
    // The layout change does not depend on the art: it is applied even when no sprites were found
    // for the kind.
    if (!wideLayout(type)) return;
    if (engine::Button* exit = close.get()) {
        engine::RectTransform rect(exit->object());
        rect.setAnchorMin({0.905f, 0.85f});
        rect.setAnchorMax({0.905f, 0.85f});
    }
    // Only the vertical anchors move, to the same 0.85 as the close button; the horizontal ones
    // stay as the template set them.
    if (engine::Image* name = offerNameImage.get()) {
        engine::RectTransform rect(name->object());
        rect.setAnchorMin({rect.anchorMin().x, 0.85f});
        rect.setAnchorMax({rect.anchorMax().x, 0.85f});
    }
    if (engine::TextElement* t = timerText.get()) engine::RectTransform(t->object()).setAnchoredPosition({0, 0});
}

void OfferPopUpHandler::AddListeners() {
    // The callbacks hold a reference that is looked up on each call, so one that runs after the
    // pop-up is gone does nothing.
    engine::Ref<OfferPopUpHandler> self = this;
    auto closeIt = [self] {
        if (OfferPopUpHandler* popUp = self.get()) engine::destroy(popUp->object());
    };
    for (engine::Button* button : {bgButton.get(), close.get()})
        if (button) {
            // Removing this owner's listeners first keeps a second SetValues from stacking them,
            // which for the buy button would mean buying twice on one press.
            button->onClick().removeOwner(*this);
            button->onClick().add(*this, closeIt);
        }
    // The purchase waits for the end of the button's animation, not for the press itself.
    if (OnClickButtonAnimation* buy = buyButton.get()) {
        buy->OnEndAnimation.removeOwner(*this);
        buy->OnEndAnimation.add(*this, [self] {
            if (OfferPopUpHandler* popUp = self.get()) popUp->Buy();
        });
    }
}

// The pop-up hides as soon as the product is handed over, without waiting for the purchase's
// outcome.
void OfferPopUpHandler::Buy() {
    if (inAppData) StorePurchase::BuyProduct(&*inAppData, PurchaseSourceEnum::OfferPopUp);
    Hide();
}

void OfferPopUpHandler::StartTimer() {
    // Both callbacks are set before Start, which can call onFinished at once. They capture this
    // directly, which holds because the countdown is a member and onDestroy stops it.
    timer.onTick = [this](float seconds) { OnTimerValueChangeEvent(seconds); };
    timer.onFinished = [this] { OnTimerFinishedEvent(); };
    timer.Start(inAppData && inAppData->saleItemSet ? static_cast<OfferType>(inAppData->saleItemSet->offerTypeInt)
                                                    : OfferType::None);
}

void OfferPopUpHandler::StopTimer() {
    timer.Stop();
}

void OfferPopUpHandler::PauseTimer() {
    timer.Pause();
}

void OfferPopUpHandler::UnpauseTimer() {
    timer.Unpause();
}

void OfferPopUpHandler::OnTimerValueChangeEvent(float reminingSeconds) {
    setText(timerText, Extensions::FormatedDateTime(engine::TimeSpan::fromSeconds(reminingSeconds), ":"));
}

void OfferPopUpHandler::OnTimerFinishedEvent() {
    // The countdown has already dropped its timer when it reports the end, so this stop then does
    // nothing; it matters only if the method is called from elsewhere.
    StopTimer();
    Hide();
}

void OfferPopUpHandler::onDisable() {
    BaseUnit::onDisable();
    // Never reused: a pop-up that is switched off goes.
    engine::destroy(object());
}

// Resuming reads the journal again: an offer that ran out while the app was paused ends right here
// and hides the pop-up.
void OfferPopUpHandler::onApplicationPause(bool paused) {
    if (paused)
        PauseTimer();
    else
        UnpauseTimer();
}

void OfferPopUpHandler::onDestroy() {
    // Detaches the timer's listeners, which point into the countdown held by this component.
    StopTimer();
}
