#pragma once
// The generic message pop-up: a title, a message and buttons (one "OK" button when the
// config brings none). Its close button, the backdrop button on its root and each of its
// buttons hide it; the first of them wins, so the action on hide runs once however many
// taps arrive while it leaves.
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"
#include "foundation/ButtonTemplateHandler.h"
#include "foundation/InfoConfig.h"

class InfoPopUpHandler : public BaseUnit {
  public:
    static constexpr const char* ContentSizeFitterName = "ContentSizeFitter";
    static constexpr const char* DefaultButtonCaption = "OK";

    engine::Ref<engine::TextElement> titleTMP;
    engine::Ref<engine::TextElement> messageTMP;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Object> buttonParent;
    engine::Ref<engine::Object> CurrencyPanel;
    engine::Ref<engine::TextElement> HeartCount;
    engine::Ref<engine::TextElement> TicketsCount;

    // A unit of kind Info under `parent` (the home screen's pop-up parent when none); none
    // when it is of another class. Neither filled nor shown.
    static InfoPopUpHandler* CreateInfoPopUp(engine::Object* parent = nullptr);
    static engine::Object* popUpParent();
    // The usual message: a unit under the pop-up parent filled from the config, neither shown
    // through its entry animation nor listed among the open pages; none as above.
    static InfoPopUpHandler* Create(const InfoConfig& config);

    // Fills the pop-up from an InfoConfig; anything else is the error
    // "InfoConfig for InfoPopUp is Null!".
    Page* SetValues(const std::any& data) override;
    void ToShowCurrencyPanel(int hearts, int tickets);
    void Show() override;

    // The config the pop-up was filled from.
    const InfoConfig& config() const { return config_; }
    // The buttons made by SetValues, in order.
    const std::vector<engine::Ref<ButtonTemplateHandler>>& buttons() const { return buttons_; }

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("titleTMP", titleTMP);
        v("messageTMP", messageTMP);
        v("closeButton", closeButton);
        v("buttonParent", buttonParent);
        v("CurrencyPanel", CurrencyPanel);
        v("HeartCount", HeartCount);
        v("TicketsCount", TicketsCount);
    }

  private:
    // Hides the pop-up, then runs `then`; once per showing.
    void Close(const UAction& then);

    InfoConfig config_;
    std::vector<engine::Ref<ButtonTemplateHandler>> buttons_;
    bool closing_ = false;
};

ENGINE_REGISTER_COMPONENT(InfoPopUpHandler, Page, "InfoPopUpHandler");
