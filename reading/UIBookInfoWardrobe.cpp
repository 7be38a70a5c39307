// The wardrobe window: the main hero once per item in that item's outfit, price plates for
// unpaid premium items, the pick and the accept that hands the item to the reading session.
// Books drawn with full-height heroes show two outfits and a two-way toggle instead.
#include "engine/core/TypeRegistry.h"
#include "engine/ui/SpriteLayer.h"
#include "engine/ui/Toggle.h"
#include "foundation/Getter.h"
#include "foundation/Localiz.h"
#include "reading/SkinSprites.h"
#include "reading/UIBookInfo.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/FullBookInfo.h"

#include <algorithm>

namespace {

// Gives null when the root, the node or the component is absent, so callers need a single check.
template <class T> T* componentAt(engine::Object* root, std::string_view path) {
    engine::Object* o = root ? root->findPath(path) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
}

} // namespace

// Either source is enough: the flag in the book's meta, or the book ID alone when no meta is
// loaded.
bool UIBookInfo::WardrobeIsFullGrowth() const {
    const AJLinkerMeta* meta = BookC && BookC->BundlesC ? &BookC->BundlesC->GetMeta() : nullptr;
    return (meta && meta->FullGrowthHeroes) || FullBookInfo::IsFullGrowtHero(BookID);
}

void UIBookInfo::BuildWardrobe(const std::vector<WardrobeEntry>& wardrobe) {
    WardrobeShow(wardrobe);
}

// Fills the places from the items and then makes the first selection, which sets
// WardrobeChosenVariant for WardrobeAccept. Without a window it returns before touching the
// dialogue.
void UIBookInfo::WardrobeShow(const std::vector<WardrobeEntry>& wardrobe) {
    engine::Object* window = WardrobeTF.get();
    if (!window) return;
    HideDialogueFragments();

    const engine::Bundle* bundle = BundlesC ? BundlesC->CurrentBRBundle.get() : nullptr;
    const std::string root = "Assets/Bundles/" + BookID + "/BaseResources/UI/Root";
    SpritePtr freeFrame = LoadBundleSprite(bundle, root + "/CharacterPlates/blue_character_plate.png");
    SpritePtr pricedFrame = LoadBundleSprite(bundle, root + "/CharacterPlates/premium_character_plate.png");
    SpritePtr pricePlate = SkinSprite(bundle, root + "/Others/Wardrobe/price_plate.png");

    if (auto* title = componentAt<engine::TextElement>(window, "TextBlock/Text")) {
        title->setText(Localiz::G("InBookChooseClothesTitle"));
        title->setWrap(false);
    }
    if (auto* caption = componentAt<engine::TextElement>(window, "AcceptButton/Text"))
        caption->setText(Localiz::G("InBookChooseLookAcceptButton"));
    // Switches on every descendant, price plates and spare frames included, so it must come before
    // the calls below that switch some of them off again.
    window->setActiveRecursively(true);

    const AJLinkerMeta* meta = BookC && BookC->BundlesC ? &BookC->BundlesC->GetMeta() : nullptr;
    const AJMetaCharacterData* hero = nullptr;
    // Without a "Main" character the portraits are left as they are, but frames and prices are
    // still filled.
    if (meta)
        for (const AJMetaCharacterData& c : meta->Characters)
            if (c.BaseNameInAtlas == "Main") {
                hero = &c;
                break;
            }

    const bool fullGrowth = WardrobeIsFullGrowth();
    // Frames beyond the number of items are hidden: with two items and three frames, the third
    // goes off.
    for (size_t i = 0; i < WardrobePentagons.size(); ++i)
        if (engine::Object* frame = WardrobePentagons[i].get()) frame->setActive(i < wardrobe.size());

    // The window has as many places as frames (standard) or outfit roots (full height).
    for (size_t i = 0; i < wardrobe.size() && i < WardrobePentagons.size(); ++i) {
        const WardrobeEntry& item = wardrobe[i];
        // Only -1 means no price; a price of 0 still counts as priced.
        const bool priced = item.PriceInPremium != -1;
        engine::Object* frame = WardrobePentagons[i].get();
        if (frame) {
            if (engine::Object* plate = frame->findChild("WardrobePricePlate")) {
                // Payment hides only the plate. A paid item priced 30 keeps the premium frame and
                // the "Happy" portrait, since those follow the price alone.
                plate->setActive(priced && !item.WasPaid);
                if (priced) {
                    if (auto* image = plate->getComponent<engine::Image>()) image->setSprite(pricePlate);
                    if (auto* value = componentAt<engine::TextElement>(plate, "Value"))
                        value->setText(std::to_string(item.PriceInPremium));
                }
            }
            if (auto* border = componentAt<engine::Image>(frame, "Emotion5Angle"))
                border->setSprite(priced ? pricedFrame : freeFrame);
        }
        // A full-height portrait is a child of the window, such as Clothes_1 for the second item,
        // so it doesn't depend on the frame that is switched off below.
        engine::Object* portrait = fullGrowth ? window->findChild("Clothes_" + std::to_string(i))
                                              : (frame ? frame->findChild("Character") : nullptr);
        if (hero && portrait) {
            std::vector<SpritePtr> sprites = BuildCharacterSpritesList_WithBugTracer(
                *hero, priced ? "Happy" : "Standart", item.ClothID, true);
            FillChPentagon(portrait, sprites, true);
        }
        if (fullGrowth && frame) frame->setActive(false);
    }

    // Runs after the loop because the full-height setup works on the outfit roots just filled. It
    // starts on variant 1, the standard window on variant 0.
    if (fullGrowth)
        WardrobeFullGrowthHeroesSettings(wardrobe);
    else
        WardrobeChoose(0);

    // Books in this list take the title plate from the shared sprites; for others the plate keeps
    // the sprite it has.
    const std::vector<std::string> baseUI = booksBaseUI();
    if (std::find(baseUI.begin(), baseUI.end(), BookID) != baseUI.end())
        if (auto* plate = componentAt<engine::Image>(window, "TextBlock"))
            plate->setSprite(Getter::GetSprite("small_text_plate"));
}

// Marks the pick by size alone. With n = 1 the second frame is scaled to 0.71 and the other two to
// 0.45; an n outside the frames shrinks them all and is still stored as the choice.
void UIBookInfo::WardrobeChoose(int n) {
    for (size_t i = 0; i < WardrobePentagons.size() && i < 3; ++i) {
        engine::Object* frame = WardrobePentagons[i].get();
        if (!frame) continue;
        const float s = static_cast<int>(i) == n ? 0.71f : 0.45f;
        frame->setLocalScale({-s, s, s}); // the frames are drawn mirrored
    }
    WardrobeChosenVariant = n;
}

// Needs a live window, which WardrobeShow has checked before calling. The references gathered in
// data are copied into the toggle handlers, because data itself ends with this call.
void UIBookInfo::WardrobeFullGrowthHeroesSettings(const std::vector<WardrobeEntry>& wardrobe) {
    engine::Object* window = WardrobeTF.get();
    FullGrowthDataUI data;
    data.acceptButtonImage = componentAt<engine::Image>(window, "AcceptButton");
    data.premiumValue = componentAt<engine::TextElement>(window, "AcceptButton/PremiumValue");
    data.parentClothes = {window->findChild("Clothes_0"), window->findChild("Clothes_1")};

    // The price of the first priced item, unless that one is paid.
    std::string price;
    auto priced = std::find_if(wardrobe.begin(), wardrobe.end(),
                               [](const WardrobeEntry& e) { return e.PriceInPremium != -1; });
    if (priced != wardrobe.end() && !priced->WasPaid) price = std::to_string(priced->PriceInPremium);
    // The text also carries state: WardrobeStateSelect reads an empty label as nothing to pay.
    // Items priced -1 and 40 give "40", or an empty text once the second is paid.
    if (engine::TextElement* label = data.premiumValue.get()) label->setText(price);

    for (const engine::Ref<engine::Object>& clothes : data.parentClothes) {
        engine::Object* root = clothes.get();
        if (!root) continue;
        // Only direct children are reset; layers deeper in the outfit keep their order.
        for (size_t c = 0; c < root->childCount(); ++c)
            if (auto* layer = root->child(c)->getComponent<engine::SpriteLayer>()) layer->setSortingOrder(0);
    }

    for (int side = 0; side < 2; ++side) {
        auto* toggle =
            componentAt<engine::Toggle>(window, side == 0 ? "SelectionPanel/Left" : "SelectionPanel/Right");
        if (!toggle) continue;
        // One handler per toggle, however often the wardrobe opens.
        toggle->onValueChanged().removeOwner(*this);
        // A toggle also reports being switched off; only the one going on selects, so one switch
        // doesn't select both sides.
        toggle->onValueChanged().add(*this, [this, side, data](bool on) {
            if (on) WardrobeStateSelect(side, data);
        });
    }
    // Must follow the filling of the price label, whose text decides the accept button's sprite.
    WardrobeStateSelect(1, data);
}

// Shows one outfit root, records it as the choice and matches the accept button and price label to
// it. It runs both at opening and from the toggles.
void UIBookInfo::WardrobeStateSelect(int variant, const FullGrowthDataUI& data) {
    for (size_t i = 0; i < data.parentClothes.size(); ++i)
        if (engine::Object* root = data.parentClothes[i].get())
            root->setActive(static_cast<int>(i) == variant);
    WardrobeChosenVariant = variant;
    engine::TextElement* price = data.premiumValue.get();
    const bool noPrice = !price || price->text().empty();
    // Variant 0 uses face 0, and so does variant 1 with an empty price label. Variant 1 with "40"
    // in the label gives face -1.
    const int face = variant == 0 || (variant > 0 && noPrice) ? 0 : -variant;
    if (engine::Image* accept = data.acceptButtonImage.get())
        accept->setSprite(GetChoiceSpriteState(face, ESpriteState::Idle, std::nullopt));
    if (price) {
        // The price is looked up in the session's own list, and a missing list or an index outside
        // it counts as unpriced, which hides the label.
        const std::optional<std::vector<WardrobeEntry>>* items = BookC ? &BookC->BuildedWardrobe : nullptr;
        const bool priced = items && *items && variant >= 0 && variant < static_cast<int>((*items)->size()) &&
                            (**items)[static_cast<size_t>(variant)].PriceInPremium != -1;
        price->object().setActive(priced);
    }
}

// Passes on the index last stored by WardrobeChoose or WardrobeStateSelect; the window is not
// closed here.
void UIBookInfo::WardrobeAccept() {
    if (BookC) BookC->WardrobeAcceptHandler(WardrobeChosenVariant);
}

void UIBookInfo::WardrobeClose() {
    if (engine::Object* window = WardrobeTF.get()) window->setActiveRecursively(false);
}

// Switches the window object alone, so plates and frames hidden inside it keep their own state,
// unlike the recursive switch in WardrobeClose.
void UIBookInfo::WardrobeSetVisibility(bool visible) {
    if (engine::Object* window = WardrobeTF.get()) window->setActive(visible);
}
