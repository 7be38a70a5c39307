// A store pack tile: creation, filling, price texts and the hint.
#include "economy/StorePacksHandler.h"

#include "economy/StorePurchasePlatform.h"
#include "engine/base/TextUtil.h"
#include "engine/ui/LayoutGroups.h"
#include "foundation/Culture.h"
#include "foundation/Getter.h"
#include "foundation/Localiz.h"
#include "foundation/PrefabFactory.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

// Builds the unit of the given kind under the parent, then fills it. A template without a
// StorePacksHandler throws here, so callers get a filled tile and need no null check.
StorePacksHandler* create(UIUnitsNames kind, const InAppData& data, engine::Object* parent) {
    auto* tile = dynamic_cast<StorePacksHandler*>(PrefabFactory::CreateBaseUnit(kind, parent));
    if (!tile) throw std::runtime_error("the " + ToString(kind) + " template carries no pack tile");
    tile->SetValues(data);
    return tile;
}

// Text slots are optional references: an unset or destroyed one is skipped, so one code path
// serves templates that lack some of them.
void setText(const engine::Ref<engine::TextElement>& text, const std::string& value) {
    if (engine::TextElement* t = text.get()) t->setText(value);
}

void setActive(const engine::Ref<engine::Object>& object, bool on) {
    if (engine::Object* o = object.get()) o->setActive(on);
}

} // namespace

StorePacksHandler* StorePacksHandler::CreatePack(const InAppData& data, engine::Object* parent) {
    return create(UIUnitsNames::StorePack, data, parent);
}

StorePacksHandler* StorePacksHandler::CreateAdsPack(const InAppData& data, engine::Object* parent) {
    return create(UIUnitsNames::StoreAdsPack, data, parent);
}

// Picks the template from the product itself, whereas CreatePack and CreateAdsPack fix it by which
// one is called. The box comes back too, since it is the box that sits under the parent's layout.
std::pair<engine::LayoutElement*, StorePacksHandler*>
StorePacksHandler::CreatePackInsideWrapperBox(const InAppData& data, engine::Object* parent) {
    const UIUnitsNames kind = data.IsAvailableForAds ? UIUnitsNames::StoreAdsPack : UIUnitsNames::StorePack;
    auto [box, unit] = PrefabFactory::CreateUnitInsideBox(kind, parent);
    auto* tile = dynamic_cast<StorePacksHandler*>(unit);
    if (!tile) throw std::runtime_error("the " + ToString(kind) + " template carries no pack tile");
    tile->SetValues(data);
    return {box, tile};
}

// Fills the tile in a fixed order: the product copy and its journal come first, because isAdPack,
// timesADay, days and timeLeft all read them, and the price, hint and progress steps below depend
// on those.
Page* StorePacksHandler::SetValues(const std::any& data) {
    // The pointer form of any_cast yields null on a type mismatch, so the error below can name the
    // need. The type must match exactly: an any holding a pointer to InAppData is refused.
    const InAppData* product = std::any_cast<InAppData>(&data);
    if (!product) throw std::invalid_argument("StorePacksHandler needs an InAppData");
    inAppData = *product;
    adJournal.emplace(*product);

    // A sprite that is not found leaves the picture the template came with; the same holds for the
    // button background.
    if (UISpritePtr picture = Getter::GetSpriteByPath("UNSENSORED/" + product->marketID))
        if (engine::Image* image = packImage.get()) image->setSprite(picture);
    if (UISpritePtr background = Getter::GetSprite(isAdPack() ? "buttonGreen" : "buttonPurple"))
        if (engine::Image* image = buttonImage.get()) image->setSprite(background);

    SetPriceInfo();
    AddHintListener();
    SetHeartsAndTicketsValues();
    const SaleItemSet* record = product->saleItemSet.get();
    setActive(noAdsRibbon, record && record->isNoAds);
    setActive(theBest, record && record->isTheBest);

    // The purchase hangs on the end of the press animation, not on the click itself. The handler
    // reaches the tile through a Ref, so a tile destroyed in between does nothing, and it reads
    // purchaseSourceEnum at press time, so a caller may still set that after filling.
    if (OnClickButtonAnimation* press = onPack()) {
        engine::Ref<StorePacksHandler> self = this;
        press->OnEndAnimation.add(*this, [self] {
            StorePacksHandler* tile = self.get();
            if (!tile || !tile->inAppData) return;
            if (tile->isAdPack())
                tile->OnClickedBonusPack();
            else
                StorePurchase::BuyProduct(&*tile->inAppData, tile->purchaseSourceEnum);
        });
    }
    // A running cool-down disables the button at once. An ad tile also starts the countdown with
    // the seconds left; at zero or below the button is usable and no timer starts.
    const int left = timeLeft();
    setPressable(left <= 0);
    if (isAdPack() && left > 0) StartTimer(left);
    SetScrollBarValue();
    return this;
}

// Searched anew on each call rather than cached. It may be null when the template has no such
// component, so the callers here test it.
OnClickButtonAnimation* StorePacksHandler::onPack() const {
    return object().getComponentInChildren<OnClickButtonAnimation>(true);
}

void StorePacksHandler::setPressable(bool on) {
    if (OnClickButtonAnimation* press = onPack())
        if (auto* button = press->getComponent<engine::Button>()) button->setInteractable(on);
}

// A tile without a press animation, or whose animation object has no Button, counts as not
// pressable.
bool StorePacksHandler::pressable() const {
    OnClickButtonAnimation* press = onPack();
    auto* button = press ? press->getComponent<engine::Button>() : nullptr;
    return button && button->interactable();
}

// The tile is the owner of the added action, as it is of its own purchase handler on the same
// event. Without a press animation the action is dropped silently.
void StorePacksHandler::AddMoreListener(std::function<void()> action) {
    if (OnClickButtonAnimation* press = onPack()) press->OnEndAnimation.add(*this, std::move(action));
}

// Works in integers so that ties are recognised exactly. For 4.99 and a profit of 30: 4,990,000
// micros × 130 = 648,700,000, which is 648 cents with 700,000 left over, rounded up to 649 and
// written "6.49".
std::string StorePacksHandler::CrossedOutPrice(double price, int profitValue, char decimalMark) {
    // Exact decimal arithmetic on micro-units: the price comes from a single-precision
    // number and has at most six decimals that matter.
    const long long micros = std::llround(price * 1e6);
    const long long scaled = micros * (100 + profitValue); // units of 1e-8
    const long long unit = 1'000'000;                      // 1e-8 -> cents
    long long cents = scaled / unit;
    const long long rest = std::llabs(scaled % unit);
    // More than half a cent rounds away from zero, and exactly half goes to the even cent. 0.05
    // with profit 10 gives 5 cents and a half, so 6; with profit 30 it gives 6 and a half, which
    // stays 6.
    if (rest * 2 > unit || (rest * 2 == unit && cents % 2 != 0)) cents += scaled < 0 ? -1 : 1;
    const bool negative = cents < 0;
    const long long whole = std::llabs(cents) / 100, fraction = std::llabs(cents) % 100;
    std::string text = (negative ? "-" : "") + std::to_string(whole);
    // Whole amounts get no decimal mark, and a zero second digit is dropped: 250 cents become
    // "2.5", while 205 cents keep both digits as "2.05".
    if (fraction != 0) {
        text += decimalMark;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

void StorePacksHandler::setCrossedText(const std::string& text) {
    setText(crossedPriceValueTMP, text);
}

// Shows today's views against the daily limit, such as " 1 / 3", in the slot where a paid tile has
// its price. Does nothing before SetValues has created the journal.
void StorePacksHandler::SetPriseValueForBonusPack() {
    engine::TextElement* price = priceValueTMP.get();
    if (!price || !adJournal) return;
    std::string text =
        " " + std::to_string(adJournal->GetCountTodayViewedAds()) + " / " + std::to_string(timesADay());
    // The text is set only when it differs, so repeated calls with unchanged counts leave the
    // element alone.
    if (price->text() != text) price->setText(std::move(text));
}

// Both price slots change meaning with the kind of tile: price and crossed-out price on a paid
// one, views today and days of the cycle on an ad one. Needs inAppData to be set, as the paid
// branch reads it unchecked.
void StorePacksHandler::SetPriceInfo() {
    const bool ad = isAdPack();
    if (ad)
        SetPriseValueForBonusPack();
    else
        setText(priceValueTMP, Localiz::GetLocalPrice(inAppData->marketID));
    // The advert icon is found by name beside the price text, under their common parent; a
    // template without it is accepted.
    if (engine::TextElement* price = priceValueTMP.get())
        if (engine::Object* holder = price->object().parent())
            if (engine::Object* adImage = holder->findChild("AdImage")) adImage->setActive(ad);
    // The strike-through line must be the first child of the crossed-out text. It is hidden on ad
    // tiles, where this slot shows a day count that must not look cancelled.
    if (engine::TextElement* crossed = crossedPriceValueTMP.get())
        if (engine::Object* strike = crossed->object().child(0)) strike->setActive(!ad);
    if (ad) {
        setCrossedText(Localiz::G("Days") + " " + std::to_string(adJournal->GetCalculatedDays()) + " / " +
                       std::to_string(days()));
        return;
    }
    // Without a sale record the profit is 0, so the crossed-out amount equals the price rounded to
    // cents.
    const int profit = inAppData->saleItemSet ? inAppData->saleItemSet->profitValue : 0;
    setCrossedText(StorePurchase::PriceText(CrossedOutPrice(Localiz::GetLocalPriceInDecimal(inAppData->marketID),
                                                            profit, CultureInfo::Current().decimalMark)));
}

// A product without a sale record counts as zero of both. An amount of zero hides the text's
// parent holder, so the icon and number vanish together.
void StorePacksHandler::SetHeartsAndTicketsValues() {
    const SaleItemSet* record = inAppData->saleItemSet.get();
    const int hearts = record ? record->heartsAmount : 0, tickets = record ? record->ticketsAmount : 0;
    setText(heartsValueTMP, std::to_string(hearts));
    setText(ticketsValueTMP, std::to_string(tickets));
    engine::Object* row = nullptr;
    for (auto [text, amount] :
         {std::pair{heartsValueTMP.get(), hearts}, std::pair{ticketsValueTMP.get(), tickets}})
        if (text)
            if (engine::Object* holder = text->object().parent()) {
                holder->setActive(amount > 0);
                // Ends as the parent of the last holder found, tickets after hearts, and stays
                // null when neither text has a holder; then the padding is left as it is.
                row = holder->parent();
            }
    if (auto* layout = row ? row->getComponent<engine::HorizontalLayoutGroup>() : nullptr) {
        engine::LayoutPadding padding = layout->padding();
        // Mixed packs get 25 on each side instead of 75, which leaves 100 more units of width for
        // the row.
        padding.left = padding.right = inAppData->eShopSection == EShopSection::MixedPacks ? 25.0f : 75.0f;
        layout->setPadding(padding);
    }
}

void StorePacksHandler::AddHintListener() {
    if (engine::Button* button = hintButton.get()) {
        button->object().setActive(isAdPack());
        // Dropping this tile's earlier handlers first keeps a second call from making one click
        // run the hint twice.
        button->onClick().removeOwner(*this);
        button->onClick().add(*this, [this] { OnClickHintButton(); });
    }
    setActive(hintPanel, false);
}

void StorePacksHandler::OnClickHintButton() {
    std::string text;
    if (isAdPack()) {
        text = Localiz::G("StoreHintInfo");
        // {0} is the views in a full cycle: 3 a day over 5 days shows 15. {1} is the daily limit
        // and {2} the views so far.
        text = engine::text::replaceAll(text, "{0}", std::to_string(timesADay() * days()));
        text = engine::text::replaceAll(text, "{1}", std::to_string(timesADay()));
        text = engine::text::replaceAll(text, "{2}", std::to_string(adJournal ? adJournal->GetcountTotalAdsViewed() : 0));
    } else {
        text = Localiz::G("StoreHintInfoForHeartPack0");
        text = engine::text::replaceAll(text, "{0}", std::to_string(timesADay()));
        text = engine::text::replaceAll(text, "{1}", std::to_string(intervalInSeconds()));
    }
    setText(hintTMP, text);
    setActive(hintPanel, true);
    // The pending hide is stopped before a new one starts. Otherwise a second press after 8
    // seconds would see the panel close 2 seconds later instead of after a full 10.
    if (hideHint_.running()) stopRoutine(hideHint_);
    hideHint_ = startRoutine(HideHint(10));
}

engine::Routine StorePacksHandler::HideHint(float sec) {
    co_await engine::waitRealSeconds(sec);
    setActive(hintPanel, false);
}

void StorePacksHandler::SetScrollBarValue() {
    engine::Image* bar = scrollbar.get();
    if (!bar || !adJournal) return;
    const int total = days() * timesADay();
    const int viewed = adJournal->GetcountTotalAdsViewed();
    // The cast keeps the division from truncating to 0, and a cycle with no views in it gives an
    // empty bar rather than a division by zero.
    bar->setFillAmount(total > 0 ? static_cast<float>(viewed) / static_cast<float>(total) : 0.0f);
    setText(scrollbarTextTMP, std::to_string(viewed) + " / " + std::to_string(total));
}
