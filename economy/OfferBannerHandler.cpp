// A banner of the home's offer strip.
#include "economy/OfferBannerHandler.h"

#include "economy/OfferController.h"
#include "economy/OfferLinks.h"
#include "economy/StorePacksHandler.h"
#include "engine/core/Engine.h"
#include "foundation/Culture.h"
#include "foundation/Extensions.h"
#include "foundation/Getter.h"
#include "foundation/Localiz.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/PrefabFactory.h"
#include "foundation/UIScreen.h"

#include <stdexcept>
#include <string>

namespace {

// An unset reference is skipped, so the same filling code serves a template that lacks some of the
// texts.
void setText(const engine::Ref<engine::TextElement>& text, const std::string& value) {
    if (engine::TextElement* t = text.get()) t->setText(value);
}

// When the path yields no sprite the image keeps the one it has.
void setSprite(const engine::Ref<engine::Image>& image, const std::string& path) {
    if (engine::Image* i = image.get())
        if (UISpritePtr sprite = Getter::GetSpriteByPath(path)) i->setSprite(sprite);
}

// Moves only the anchors, given as fractions of the parent's size; offsets and pivot stay as the
// template set them.
void anchor(engine::Object* object, engine::Vec2 min, engine::Vec2 max) {
    if (!object) return;
    engine::RectTransform rect(*object);
    rect.setAnchorMin(min);
    rect.setAnchorMax(max);
}

// The kinds whose banner carries its amounts lower and to the right.
bool lowInfoPanel(OfferType kind) {
    return kind == OfferType::HappyHours || kind == OfferType::EndlessJourney || kind == OfferType::FabulousChance ||
           kind == OfferType::WelcomeBack;
}

} // namespace

bool OfferBannerHandler::IsWideScreen() {
    const engine::Vec2 size = UIScreen::Size();
    // The height test comes first to keep a zero height out of the division. A 1080 by 1920 screen
    // gives exactly 0.5625 and is not wide; 1536 by 2048 gives 0.75 and is.
    return size.y > 0 && size.x / size.y > WideAspect;
}

OfferType OfferBannerHandler::ArtKind(OfferType type) {
    switch (type) {
    case OfferType::HornPoor:
        return OfferType::Horn;
    case OfferType::SmilePoor:
        return OfferType::Smile;
    case OfferType::LuckyDayPoor:
        return OfferType::LuckyDay;
    default:
        return type;
    }
}

std::string OfferBannerHandler::NameOf(OfferType type) {
    return Localiz::G("OfferName_" + std::string(ToString(ArtKind(type))));
}

OfferBannerHandler* OfferBannerHandler::CreateOfferBaner() {
    engine::ScrollView* strip = OfferLinks::OfferBannersParent();
    engine::Object* content = strip ? strip->content() : nullptr;
    if (!content) return nullptr;
    const UIUnitsNames kind = IsWideScreen() ? UIUnitsNames::OfferNarrowBanner : UIUnitsNames::OfferBanner;
    auto [box, unit] = PrefabFactory::CreateUnitInsideBox(kind, content);
    auto* banner = dynamic_cast<OfferBannerHandler*>(unit);
    // A missing strip is an ordinary case answered with null, but a template without this
    // component is a broken asset and throws.
    if (!banner) throw std::runtime_error("the " + ToString(kind) + " template carries no offer banner");
    // Kept for SetValues, whose size handler gives the strip the banner's height.
    banner->parentBanner = strip->getComponent<engine::LayoutElement>();
    return banner;
}

OfferType OfferBannerHandler::kind() const {
    // The record stores the kind as a plain integer. Without a product or a record the kind is
    // None, which the art, the name and the countdown then use.
    return inAppData && inAppData->saleItemSet ? static_cast<OfferType>(inAppData->saleItemSet->offerTypeInt)
                                               : OfferType::None;
}

Page* OfferBannerHandler::SetValues(const std::any& data) {
    // The pointer form of any_cast gives null for empty data or another type, so both end in the
    // exception below before the banner has changed.
    const InAppData* product = std::any_cast<InAppData>(&data);
    if (!product) throw std::invalid_argument("OfferBannerHandler needs an InAppData");
    inAppData = *product;
    // The product and isTab must be set before SetSprites, which picks the art from both, and
    // before StartTimer, which reads the kind from the product.
    isTab = IsWideScreen();
    SetSprites();
    const SaleItemSet* record = product->saleItemSet.get();
    setText(heartsAmountTMP, std::to_string(record ? record->heartsAmount : 0));
    setText(ticketsAmountTMP, std::to_string(record ? record->ticketsAmount : 0));
    if (engine::TextElement* crossed = crossedPriceTMP.get()) {
        // The crossed-out price is switched both ways, so the template's own active state does not
        // matter.
        crossed->object().setActive(isTab);
        if (isTab)
            crossed->setText(StorePacksHandler::CrossedOutPrice(Localiz::GetLocalPriceInDecimal(product->marketID),
                                                                record ? record->profitValue : 0,
                                                                CultureInfo::Current().decimalMark));
    }
    setText(priceTMP, Localiz::GetLocalPrice(product->marketID));
    setText(nameText, NameOf(kind()));
    AddListener();
    StartTimer();
    // Dropping this banner's earlier handler first keeps a single subscription when SetValues runs
    // again.
    OnUpdateSizesLE.removeOwner(*this);
    OnUpdateSizesLE.add(*this, [this](engine::Vec2 size) {
        if (engine::LayoutElement* strip = parentBanner.get()) strip->setPreferredHeight(size.y);
    });
    startRoutine(ToUpdateWrapperLayoutElement());
    return this;
}

void OfferBannerHandler::SetSprites() {
    // The folder is that of the shared art: HornPoor loads "Offers/Horn/banner" on a narrow
    // screen, and "Offers/Horn/bannerPerson" with "Offers/Horn/bannerBG" on a wide one.
    const std::string name(ToString(ArtKind(kind())));
    const std::string root = "Offers/" + name + "/";
    setSprite(personImage, root + (isTab ? "bannerPerson" : "banner"));
    const OfferType art = ArtKind(kind());
    const std::string button = art == OfferType::FirstEntry || art == OfferType::Smile ? "Offers/buttonBlue"
                                                                                         : "Offers/buttonGreen";
    // Only the wide layout has its background set and only the narrow one its button, so the
    // button colour chosen above has no effect on a wide screen.
    if (isTab)
        setSprite(BGImage, root + "bannerBG");
    else
        setSprite(buttonImage, button);
    if (!isTab && lowInfoPanel(art)) {
        // Both spans stay 1.0 long, so the panel's anchor box keeps its parent's size and only
        // shifts, by 0.15 to the right and 0.05 down.
        anchor(infoPanel.get(), {0.15f, -0.05f}, {1.15f, 0.95f});
        if (engine::TextElement* t = timerTMP.get()) anchor(&t->object(), {0.4f, 0.08f}, {0.7f, 0.18f});
    }
}

void OfferBannerHandler::AddListener() {
    OnClickButtonAnimation* press = object().getComponentInChildren<OnClickButtonAnimation>(true);
    if (!press) return;
    // As with the size handler, this keeps one press from opening several pop-ups after a refill.
    press->OnEndAnimation.removeOwner(*this);
    // The press is handled at the end of its animation, so the handler looks the banner up again
    // through the reference instead of relying on a raw pointer.
    engine::Ref<OfferBannerHandler> self = this;
    press->OnEndAnimation.add(*this, [self] {
        if (OfferBannerHandler* banner = self.get(); banner && banner->inAppData)
            OfferController::CreateOfferPopUpAndShow(*banner->inAppData);
    });
}

void OfferBannerHandler::StartTimer() {
    // Both callbacks are set before Start, so a tick or an end reported during the start already
    // reaches the banner.
    timer.onTick = [this](float seconds) { OnTimerValueChangeEvent(seconds); };
    timer.onFinished = [this] { OnTimerFinishedEvent(); };
    // The countdown is started by offer kind, not by journal entry, so the product must be set by
    // then.
    timer.Start(kind());
}

void OfferBannerHandler::StopTimer() {
    timer.Stop();
}

void OfferBannerHandler::PauseTimer() {
    timer.Pause();
}

void OfferBannerHandler::UnpauseTimer() {
    timer.Unpause();
}

void OfferBannerHandler::OnTimerValueChangeEvent(float reminingSeconds) {
    setText(timerTMP, Extensions::FormatedDateTime(engine::TimeSpan::fromSeconds(reminingSeconds), ":"));
}

void OfferBannerHandler::OnTimerFinishedEvent() {
    StopTimer();
    // The wrapper box goes with the banner, so the strip's layout closes the gap.
    engine::Object* box = object().parent();
    // The parent counts as the wrapper only if it has a layout element; otherwise the banner hides
    // just itself, and its own parent is the one searched below.
    engine::Object& hidden = box && box->getComponent<engine::LayoutElement>() ? *box : object();
    engine::Object* content = hidden.parent();
    // Hiding comes before the search, or the banner would find itself still active and the strip
    // would never close.
    hidden.setActive(false);
    if (!content) return;
    for (size_t i = 0; i < content->childCount(); ++i)
        if (engine::Object* other = content->child(i); other && other->activeSelf()) return;
    // Reached only when no child of the content is active: with two banners, the first to end
    // leaves the strip open and the second closes it.
    if (engine::ScrollView* strip = OfferLinks::OfferBannersParent()) strip->object().setActive(false);
}

void OfferBannerHandler::onApplicationPause(bool paused) {
    if (paused)
        PauseTimer();
    else
        UnpauseTimer();
}

void OfferBannerHandler::onDestroy() {
    // The timer's callbacks hold a raw pointer to this banner, so the countdown must not run on
    // past it.
    StopTimer();
}
