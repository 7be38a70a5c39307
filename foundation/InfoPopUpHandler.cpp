/*
 * Creates, fills and closes the message pop-up. Create makes the unit and passes the config to
 * SetValues, which sets the texts, wires the close controls and makes the buttons. Their taps end
 * in Close, where the closing_ flag lets one through until Show clears it.
 */
#include "foundation/InfoPopUpHandler.h"

#include "engine/ui/LayoutGroups.h"
#include "foundation/PrefabFactory.h"
#include "foundation/UnitLinks.h"

#include <stdexcept>

InfoPopUpHandler* InfoPopUpHandler::CreateInfoPopUp(engine::Object* parent) {
    if (!parent) parent = popUpParent();
    return dynamic_cast<InfoPopUpHandler*>(PrefabFactory::CreateBaseUnit(UIUnitsNames::Info, parent));
}

InfoPopUpHandler* InfoPopUpHandler::Create(const InfoConfig& config) {
    InfoPopUpHandler* popUp = CreateInfoPopUp();
    if (popUp) popUp->SetValues(config);
    return popUp;
}

engine::Object* InfoPopUpHandler::popUpParent() {
    return UnitLinks::PopUpParent();
}

void InfoPopUpHandler::Show() {
    // Without this reset a pop-up shown again after closing would ignore its buttons.
    closing_ = false;
    BaseUnit::Show();
}

void InfoPopUpHandler::Close(const UAction& then) {
    // A second tap while the pop-up leaves would run the action again.
    if (closing_) return;
    // Set before Hide and the action, so a Close call made from inside either returns at once.
    closing_ = true;
    Hide();
    if (then) then();
}

Page* InfoPopUpHandler::SetValues(const std::any& data) {
    // The pointer form gives null for an empty or differently typed any instead of throwing
    // bad_any_cast, and config_ is still untouched when the error is raised.
    const auto* given = std::any_cast<InfoConfig>(&data);
    if (!given) throw std::runtime_error("InfoConfig for InfoPopUp is Null!");
    config_ = *given;

    if (engine::TextElement* title = titleTMP.get()) {
        // An empty optional compares unequal to any string, so nullopt keeps the title element
        // active; only "" switches it off.
        title->object().setActive(config_.title != std::string());
        title->setText(config_.title.value_or(""));
    }
    if (engine::TextElement* message = messageTMP.get()) {
        message->setText(config_.message);
        message->setAlignment(config_.textAlignmentOptions);
    }

    const UAction onHide = config_.actionToAdOnHide;
    auto close = [this, onHide] { Close(onHide); };
    if (closeButton) closeButton->onClick().add(*this, close);
    if (auto* backdrop = getComponent<engine::Button>()) backdrop->onClick().add(*this, close);

    const bool hasButtons = !config_.buttonTemplateConfig.empty();
    if (engine::Object* fitter = object().findChild(ContentSizeFitterName))
        if (auto* group = fitter->getComponent<engine::VerticalLayoutGroup>()) {
            engine::LayoutPadding padding = group->padding();
            padding.bottom = hasButtons ? 150.f : 100.f;
            group->setPadding(padding);
        }

    engine::Object* parent = buttonParent.get();
    if (!hasButtons) {
        if (ButtonTemplateHandler* button = ButtonTemplateHandler::CreateButton(parent)) {
            // The default button shares the close handler, so unlike the configured buttons it
            // does run the action on hide.
            button->SetValues(ButtonTemplateConfig(close, DefaultButtonCaption, false));
            buttons_.push_back(button);
        }
    } else {
        // Taken by reference: the wrapped action replaces the original in config_, so config()
        // afterwards returns the wrappers.
        for (ButtonTemplateConfig& entry : config_.buttonTemplateConfig) {
            // The entry's own action first, then the pop-up goes; these do not run the
            // action on hide.
            UAction own = entry.uAction;
            entry.uAction = [this, own] {
                if (closing_) return;
                if (own) own();
                Close(nullptr);
            };
            if (ButtonTemplateHandler* button = ButtonTemplateHandler::CreateButton(parent)) {
                button->SetValues(entry);
                buttons_.push_back(button);
            }
        }
    }
    return this;
}

void InfoPopUpHandler::ToShowCurrencyPanel(int hearts, int tickets) {
    if (CurrencyPanel) CurrencyPanel->setActive(true);
    if (HeartCount) HeartCount->setText(std::to_string(hearts));
    if (TicketsCount) TicketsCount->setText(std::to_string(tickets));
}
