/*
 * Fills a panel that sells two VIP products. CreateVipPanel makes the unit and remembers it in the
 * static module pair but does not fill it; SetValues then writes the multipliers from the server
 * values and adds one button per product. A button press looks its product up by id and hands it
 * to StorePurchase.
 */
#include "economy/StoreVipPanelHandler.h"

#include "economy/Purchaser.h"
#include "economy/StorePurchasePlatform.h"
#include "foundation/ButtonTemplateHandler.h"
#include "foundation/Localiz.h"
#include "foundation/PrefabFactory.h"
#include "story/ServerManager.h"

namespace {

// Replaces all occurrences, resuming after the inserted text so that a replacement containing the
// placeholder is not expanded again. The searched text must not be empty, or the loop would not
// end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

StoreVipPanelHandler::StoreVipPanelHandler() {
    AnimationSpeed = 1;
    EntryMode = ::EntryMode::SLIDE;
    EntryDirection = DirectionEnum::LEFT;
    ExitMode = ::EntryMode::SLIDE;
    ExitDirection = DirectionEnum::LEFT;
}

std::pair<engine::LayoutElement*, StoreVipPanelHandler*>
StoreVipPanelHandler::CreateVipPanel(engine::Object* parent) {
    auto [box, unit] = PrefabFactory::CreateUnitInsideBox(UIUnitsNames::StoreVipPanel, parent);
    auto* panel = dynamic_cast<StoreVipPanelHandler*>(unit);
    // A later panel overwrites this pair. The second half is null when the template carries no
    // StoreVipPanelHandler.
    module = {box, panel};
    return {box, panel};
}

Page* StoreVipPanelHandler::SetValues(const std::any&) {
    // PostShowAct is read when the event fires, so the creator may set it after filling.
    PostShowAction.add(*this, [this](Page* page) {
        if (PostShowAct) PostShowAct(page);
    });
    // The constructor's entry from the left is changed here, while the exit keeps going left: a
    // filled panel enters and leaves on opposite sides.
    EntryDirection = DirectionEnum::RIGHT;
    const auto& values = ServerManager::JsonData.valuesBox;
    const std::string tickets = std::to_string(values.vipTicketsX),
                      hearts = std::to_string(values.vipHeartsX);
    if (engine::TextElement* t = ticketsX.get()) t->setText("x" + tickets);
    if (engine::TextElement* t = heartsX.get()) t->setText("x" + hearts);
    if (engine::TextElement* t = descripion.get())
        t->setText(replaced(replaced(Localiz::G("VipDescription"), "{0}", tickets), "{1}", hearts));

    engine::Object* buttons = object().findChild("PanelButtons");
    struct Offer {
        const char* id;
        const char* captionKey;
    };
    for (const Offer& offer : {Offer{WeeklyID, "vip_week"}, Offer{MonthlyID, "vip_month"}}) {
        const std::string caption =
            replaced(Localiz::G(offer.captionKey), "{0}", Localiz::GetLocalPrice(offer.id));
        if (ButtonTemplateHandler* button =
                ButtonTemplateHandler::CreateButton(buttons ? buttons : &object())) {
            // The handler keeps its own copy of the id, as the offer is gone by the time the
            // button is pressed.
            const std::string id = offer.id;
            button->SetValues(ButtonTemplateConfig([id] { ActivatePurchaseHandler(id); }, caption, false));
            button->Show();
        }
    }
    AnimationSpeed = 7;
    startRoutine(ToUpdateWrapperLayoutElement());
    return this;
}

// An unknown id gives a null product, which BuyProduct logs and ignores.
void StoreVipPanelHandler::ActivatePurchaseHandler(const std::string& marketID) {
    StorePurchase::BuyProduct(Purchaser::GetItemDataByMarketID(marketID), PurchaseSourceEnum::ShopOrVIP);
}
