#pragma once
// Feedback of buttons and tiles while a pointer is on them: scale while held (0.95), a
// squash and rebound (0.97, then 1.02 for 0.15 s after release), a three-picture button, an
// endless pulse, a tap that is not a drag, and a button that flips between two pictures.
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextElement.h"

#include <functional>

using OpenHandler = std::function<void()>;

// Scale 0.95 while held; a click runs the open handler when one is set.
class ButtonPressAnim : public engine::Component, public engine::PointerHandler {
  public:
    void SetOpenHandler(OpenHandler act) { handlerForOpen = std::move(act); }
    bool handlesPointer(engine::PointerEventKind kind) const override;
    void onPointer(engine::PointerEventKind kind, const engine::PointerEventData& e) override;
    template <class V> void fields(V&) {}

    OpenHandler handlerForOpen;
};

// The book cover's press: the same feel as ButtonPressAnim; its template parts are kept for
// the cover's template and read by nothing.
class PressBookAnim : public engine::Component, public engine::PointerHandler {
  public:
    engine::Ref<engine::Image> CoverImg;
    engine::Ref<engine::Object> UpdatesWeeklyBlockTF;
    engine::Ref<engine::Text> UpdWeeklyLabel;
    engine::Ref<engine::Object> FinishMarkBlockTF, FDP_Frame;
    engine::Ref<engine::Image> BorderImg;
    engine::Ref<engine::Text> ProgressLabel;
    engine::Ref<engine::Object> LockVIPBlockTF, LockRegularBlockTF, NewBlockTF;
    engine::Ref<engine::RichText> NewLabel;
    engine::Ref<engine::Object> LangBlockTF;
    engine::Ref<engine::Object> prefabPause, prefabAds;
    OpenHandler _handler_for_open;

    void SetOpenHandler(OpenHandler act) { _handler_for_open = std::move(act); }
    bool handlesPointer(engine::PointerEventKind kind) const override;
    void onPointer(engine::PointerEventKind kind, const engine::PointerEventData& e) override;
    template <class V> void fields(V& v) {
        v("CoverImg", CoverImg);
        v("UpdatesWeeklyBlockTF", UpdatesWeeklyBlockTF);
        v("UpdWeeklyLabel", UpdWeeklyLabel);
        v("FinishMarkBlockTF", FinishMarkBlockTF);
        v("FDP_Frame", FDP_Frame);
        v("BorderImg", BorderImg);
        v("ProgressLabel", ProgressLabel);
        v("LockVIPBlockTF", LockVIPBlockTF);
        v("LockRegularBlockTF", LockRegularBlockTF);
        v("NewBlockTF", NewBlockTF);
        v("NewLabel", NewLabel);
        v("LangBlockTF", LangBlockTF);
        v("prefabPause", prefabPause);
        v("prefabAds", prefabAds);
    }
};

// The squash-and-rebound timer both rebound components share: after a release the object
// stands at 1.02 until ReleasedTimer has run out, then returns to 1.
class ReboundScale : public engine::Component {
  public:
    float ReleasedTimer = 0;
    void update() override;
    void onEnable() override;

  protected:
    void Press();
    void Release();
};

// Store pack tiles: squash and rebound; a click runs the open handler when one is set.
class ShopItemStates : public ReboundScale, public engine::PointerHandler {
  public:
    OpenHandler _handler_for_open;
    void SetOpenHandler(OpenHandler act) { _handler_for_open = std::move(act); }
    bool handlesPointer(engine::PointerEventKind kind) const override;
    void onPointer(engine::PointerEventKind kind, const engine::PointerEventData& e) override;
    template <class V> void fields(V&) {}
};

// The same squash and rebound, driven by an event trigger on the object (added when
// missing); the reading screen adds it by code to its scaling buttons.
class ButtonScaleStates : public ReboundScale {
  public:
    void start() override;
    template <class V> void fields(V&) {}
};

// A button drawn in three pictures (idle, pressed, released) whose child "Text" sinks while
// pressed and rises after release, back to idle 0.15 s later.
class Button3States : public engine::Component {
  public:
    engine::AssetRef IdleState{"sprite", ""};
    engine::AssetRef PressedState{"sprite", ""};
    engine::AssetRef ReleasedState{"sprite", ""};
    float InnerElementsOffset = 5;
    engine::Ref<engine::Object> TextRTF;
    engine::Vec2 TextStartLP;
    engine::Ref<engine::Image> ImageComp;
    float ReleasedTimer = 0;

    void start() override;
    void update() override;
    void onEnable() override;
    template <class V> void fields(V& v) {
        v("IdleState", IdleState);
        v("PressedState", PressedState);
        v("ReleasedState", ReleasedState);
        v("InnerElementsOffset", InnerElementsOffset);
    }

  private:
    void Down();
    void Up();
    void Show(const engine::AssetRef& sprite);
    void PlaceText(float dy);
};

// An endless pulse: grows to 1.1 with a cubic ease-in in 0.5 s, shrinks back linearly.
class BounceButtonAnim : public engine::Component {
  public:
    float Timer = 0;
    bool Dir = true;
    engine::Vec3 StartLS{0, 0, 0};

    void ReturnToStartLS();
    void start() override;
    void update() override;
    template <class V> void fields(V&) {}
    template <class M> static void methods(M& m) { m("ReturnToStartLS", &BounceButtonAnim::ReturnToStartLS); }
};

// A tap that is not a drag, for items inside scroll views.
class OnClickNotDrug : public engine::Component, public engine::PointerHandler {
  public:
    engine::PersistentEvent onClickStored;
    engine::Event<> onClickEvent;
    bool Enable = true;
    bool draging = false;

    bool handlesPointer(engine::PointerEventKind kind) const override;
    void onPointer(engine::PointerEventKind kind, const engine::PointerEventData& e) override;
    template <class V> void fields(V& v) {
        v("onClickEvent", onClickStored);
        v("Enable", Enable);
    }
};

// A button that flips between two pictures on each click.
class ToggleButton : public engine::Button {
  public:
    engine::AssetRef onSprite{"sprite", ""};
    engine::AssetRef offSprite{"sprite", ""};

    bool IsOn() const { return _isOn; }
    void IsOn(bool value);
    void Toggle();
    void SetSprite();

    void onEnable() override;
    void onDisable() override;
    template <class V> void fields(V& v) {
        engine::Button::fields(v);
        v("onSprite", onSprite);
        v("offSprite", offSprite);
        v("_isOn", _isOn);
    }

  private:
    bool _isOn = false;
    engine::ListenerId toggleListener_ = 0;
};

ENGINE_REGISTER_COMPONENT(ButtonPressAnim, engine::Component, "ButtonPressAnim");
ENGINE_REGISTER_COMPONENT(PressBookAnim, engine::Component, "PressBookAnim");
ENGINE_REGISTER_COMPONENT(ShopItemStates, engine::Component, "ShopItemStates");
ENGINE_REGISTER_COMPONENT(ButtonScaleStates, engine::Component, "ButtonScaleStates");
ENGINE_REGISTER_COMPONENT(Button3States, engine::Component, "Button3States");
ENGINE_REGISTER_COMPONENT(BounceButtonAnim, engine::Component, "BounceButtonAnim");
ENGINE_REGISTER_COMPONENT(OnClickNotDrug, engine::Component, "OnClickNotDrug");
ENGINE_REGISTER_COMPONENT(ToggleButton, engine::Button, "ToggleButton");
