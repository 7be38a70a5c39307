/*
 * Turns pointer events into changes of scale, picture or text position, and into calls of click
 * handlers. Some components receive the events themselves through onPointer, others add listeners
 * to an event trigger in start. Press and release act at once; the return to rest after a release
 * is left to update, which counts ReleasedTimer down by the frame time. Scales are set as absolute
 * values, except in the pulse, which multiplies the scale it found in start.
 */
#include "foundation/PressFeedback.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

using engine::PointerEventKind;

namespace {

void setScale(engine::Object& o, float s) {
    o.setLocalScale({s, s, s});
}

bool downUpClick(PointerEventKind kind) {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Click;
}

constexpr float kReleaseTime = 0.15f;

// An existing trigger is reused, so the new listeners join those already on it.
engine::EventTrigger& triggerOn(engine::Object& o) {
    engine::EventTrigger* t = o.getComponent<engine::EventTrigger>();
    return t ? *t : o.addComponent<engine::EventTrigger>();
}

} // namespace

// ---- ButtonPressAnim, PressBookAnim

bool ButtonPressAnim::handlesPointer(PointerEventKind kind) const {
    return downUpClick(kind);
}

void ButtonPressAnim::onPointer(PointerEventKind kind, const engine::PointerEventData&) {
    if (kind == PointerEventKind::Down) setScale(object(), 0.95f);
    if (kind == PointerEventKind::Up) setScale(object(), 1.f);
    // The click leaves the scale alone; only Down and Up change it.
    if (kind == PointerEventKind::Click && handlerForOpen) handlerForOpen();
}

bool PressBookAnim::handlesPointer(PointerEventKind kind) const {
    return downUpClick(kind);
}

void PressBookAnim::onPointer(PointerEventKind kind, const engine::PointerEventData&) {
    if (kind == PointerEventKind::Down) setScale(object(), 0.95f);
    if (kind == PointerEventKind::Up) setScale(object(), 1.f);
    if (kind == PointerEventKind::Click && _handler_for_open) _handler_for_open();
}

// ---- squash and rebound

void ReboundScale::Press() {
    setScale(object(), 0.97f);
}

void ReboundScale::Release() {
    setScale(object(), 1.02f);
    ReleasedTimer = kReleaseTime;
}

void ReboundScale::update() {
    // Zero or less means no rebound is running, so the scale is reset once, in the frame that uses
    // up the time. With frames of 0.06 s the timer goes 0.15, 0.09, 0.03, -0.03, and the third
    // frame sets the scale to 1.
    if (ReleasedTimer <= 0) return;
    ReleasedTimer -= static_cast<float>(engine().time().deltaTime());
    if (ReleasedTimer <= 0) setScale(object(), 1.f);
}

// An object disabled while squashed or rebounding would otherwise come back at 0.97 or 1.02.
void ReboundScale::onEnable() {
    setScale(object(), 1.f);
}

bool ShopItemStates::handlesPointer(PointerEventKind kind) const {
    return downUpClick(kind);
}

void ShopItemStates::onPointer(PointerEventKind kind, const engine::PointerEventData&) {
    if (kind == PointerEventKind::Down) Press();
    if (kind == PointerEventKind::Up) Release();
    if (kind == PointerEventKind::Click && _handler_for_open) _handler_for_open();
}

void ButtonScaleStates::start() {
    engine::EventTrigger& trigger = triggerOn(object());
    trigger.addListener(PointerEventKind::Down, [this](const engine::PointerEventData&) { Press(); });
    trigger.addListener(PointerEventKind::Up, [this](const engine::PointerEventData&) { Release(); });
}

// ---- Button3States

void Button3States::start() {
    ImageComp = getComponent<engine::Image>();
    engine::EventTrigger& trigger = triggerOn(object());
    trigger.addListener(PointerEventKind::Down, [this](const engine::PointerEventData&) { Down(); });
    trigger.addListener(PointerEventKind::Up, [this](const engine::PointerEventData&) { Up(); });
    if (engine::Object* text = object().findChild("Text")) {
        TextRTF = text;
        // The resting position is remembered once, and PlaceText measures each offset from it, so
        // shifts do not add up. With a start y of 10 and an offset of 5, the text stands at 5
        // while pressed, 15 after release and 10 when idle.
        TextStartLP = text->rect().anchoredPosition;
    }
}

void Button3States::Show(const engine::AssetRef& sprite) {
    if (engine::Image* image = ImageComp.get()) image->setSprite(sprite);
}

void Button3States::PlaceText(float dy) {
    if (engine::Object* text = TextRTF.get()) text->setAnchoredPosition({TextStartLP.x, TextStartLP.y + dy});
}

void Button3States::Down() {
    PlaceText(-InnerElementsOffset);
    Show(PressedState);
}

void Button3States::Up() {
    PlaceText(InnerElementsOffset);
    Show(ReleasedState);
    ReleasedTimer = kReleaseTime;
}

void Button3States::update() {
    if (ReleasedTimer <= 0) return;
    ReleasedTimer -= static_cast<float>(engine().time().deltaTime());
    if (ReleasedTimer <= 0) {
        Show(IdleState);
        PlaceText(0);
    }
}

void Button3States::onEnable() {
    // ImageComp is filled in start, so an enable that comes before it changes no picture.
    if (ImageComp) Show(IdleState);
}

// ---- BounceButtonAnim

void BounceButtonAnim::start() {
    Dir = true;
    StartLS = object().rect().localScale;
}

void BounceButtonAnim::update() {
    // Timer runs from 0 to 1 at double speed, so each direction takes half a second.
    Timer += 2.f * static_cast<float>(engine().time().deltaTime());
    if (Timer > 1.f) {
        Timer = 0;
        Dir = !Dir;
    }
    // Both halves meet at the turns: growing ends at 1.1, where shrinking begins with Timer at 0.
    // Halfway, at Timer 0.5, growing gives 1.0125 and shrinking gives 1.05.
    const float factor = 1.f + 0.1f * (Dir ? Timer * Timer * Timer : 1.f - Timer);
    object().setLocalScale({StartLS.x * factor, StartLS.y * factor, StartLS.z * factor});
}

void BounceButtonAnim::ReturnToStartLS() {
    const float sq = StartLS.x * StartLS.x + StartLS.y * StartLS.y + StartLS.z * StartLS.z;
    // StartLS is zero until start has run; applying it then would make the object vanish, so full
    // size is used.
    if (sq < 1e-10f) StartLS = {1, 1, 1};
    object().setLocalScale(StartLS);
}

// ---- OnClickNotDrug

bool OnClickNotDrug::handlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Click ||
           kind == PointerEventKind::BeginDrag;
}

void OnClickNotDrug::onPointer(PointerEventKind kind, const engine::PointerEventData&) {
    // The flag lasts from one press to the next, so a click that ends a drag is still ignored.
    if (kind == PointerEventKind::Down) draging = false;
    if (kind == PointerEventKind::BeginDrag) draging = true;
    if (kind == PointerEventKind::Click && !draging && Enable) {
        onClickStored.invoke();
        onClickEvent.invoke();
    }
}

// ---- ToggleButton

void ToggleButton::onEnable() {
    engine::Button::onEnable();
    // Paired with the removal in onDisable: a second listener left from an earlier enable would
    // flip the state twice per click.
    toggleListener_ = onClick().add(*this, [this] { Toggle(); });
}

void ToggleButton::onDisable() {
    engine::Button::onDisable();
    onClick().remove(toggleListener_);
}

void ToggleButton::IsOn(bool value) {
    _isOn = value;
    SetSprite();
}

void ToggleButton::Toggle() {
    _isOn = !_isOn;
    SetSprite();
}

void ToggleButton::SetSprite() {
    // The state still changes when the target graphic is not an image; only the picture stays.
    if (auto* image = dynamic_cast<engine::Image*>(targetGraphic()))
        image->setSprite(_isOn ? onSprite : offSprite);
}
