/*
 * Paints graphics and images from the current theme, using the id in a holder object that several
 * items can share. awake makes a holder from the template's id when none was given, start paints
 * once, and subscriptions made in onEnable and dropped in onDisable drive later repaints.
 * ThembleImage adds the same cycle for its sprite on top of the base's colour handling. When the
 * theme has no matching entry, the colour stays as it is.
 */
#include "foundation/ThembleItem.h"

#include "engine/core/Engine.h"
#include "foundation/ThemeController.h"

namespace {
const ThemeItem* currentTheme() {
    ThemeController* c = ThemeController::Instance();
    return c ? c->CurrentTheme() : nullptr;
}
} // namespace

// ---- ThembleItem

engine::Graphic* ThembleItem::graphic() {
    if (!_graphics) _graphics = getComponent<engine::Graphic>();
    return _graphics.get();
}

void ThembleItem::awake() {
    _graphics = getComponent<engine::Graphic>();
    // A holder assigned before awake wins over the template's id.
    if (!TIColor) TIColor = std::make_shared<ThembleItemColor>(colorId_);
}

void ThembleItem::start() {
    UpdateColor();
}

void ThembleItem::onEnable() {
    if (ThemeController* c = ThemeController::Instance())
        themeListener_ = c->OnChangeTheme.add(*this, [this] { ChangeTheme(); });
    // TIColor can be replaced while enabled, so the holder subscribed to is kept for onDisable to
    // remove the listener from the right one.
    subscribedHolder_ = TIColor;
    if (subscribedHolder_)
        holderListener_ = subscribedHolder_->OnChange.add(*this, [this] { UpdateColor(); });
}

void ThembleItem::onDisable() {
    if (ThemeController* c = ThemeController::Instance()) c->OnChangeTheme.remove(themeListener_);
    if (subscribedHolder_) subscribedHolder_->OnChange.remove(holderListener_);
    subscribedHolder_.reset();
}

void ThembleItem::SetTIColor(std::shared_ptr<ThembleItemColor> holder) {
    TIColor = std::move(holder);
    UpdateColor();
}

void ThembleItem::SetColor(engine::Color c) {
    // Immediate and faded colours both pass through here, so this one test covers them.
    if (!ChangeColor) return;
    if (engine::Graphic* g = graphic()) g->setColor(c);
}

void ThembleItem::UpdateColor() {
    const ThemeItem* theme = currentTheme();
    const ThemeColor* c = theme && TIColor ? theme->GetColor(TIColor->ColorId) : nullptr;
    if (c) SetColor(c->Color);
}

void ThembleItem::ChangeTheme() {
    const ThemeItem* theme = currentTheme();
    const ThemeColor* target = theme && TIColor ? theme->GetColor(TIColor->ColorId) : nullptr;
    engine::Graphic* g = graphic();
    if (!target || !g) return;
    // Instance() cannot be null here, since a target was found only through a controller.
    const float duration = ThemeController::Instance()->fadeTime;
    startRoutine(Fade(g->color(), target->Color, duration));
}

// Blends each channel linearly over frames. With a duration of 0.4 and 0.1 seconds elapsed, k is
// 0.25, so a channel going from 0 to 1 shows 0.25. A duration of 0 skips the loop and goes
// straight to the target.
engine::Routine ThembleItem::Fade(engine::Color from, engine::Color to, float duration) {
    double t = 0;
    for (;;) {
        if (t >= duration) break;
        const float k = duration > 0 ? static_cast<float>(t / duration) : 1.f;
        SetColor({from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
                  from.a + (to.a - from.a) * k});
        co_await engine::nextFrame();
        t += engine().time().deltaTime();
    }
    // The loop stops once t reaches the duration, so the exact target is set here.
    SetColor(to);
}

// ---- ThembleImage

void ThembleImage::awake() {
    ThembleItem::awake();
    _image = getComponent<engine::Image>();
    if (!TISprite) TISprite = std::make_shared<ThembleItemSprite>(spriteId_);
}

void ThembleImage::start() {
    // This start replaces the base one, so the colour has to be painted here as well.
    UpdateColor();
    UpdateSprite();
}

void ThembleImage::onEnable() {
    ThembleItem::onEnable();
    // These listener ids are this class's own, separate from the base's of the same name, so both
    // pairs can be removed. On a theme change the base fades the colour while this listener swaps
    // the sprite.
    if (ThemeController* c = ThemeController::Instance())
        themeListener_ = c->OnChangeTheme.add(*this, [this] { UpdateSprite(); });
    subscribedHolder_ = TISprite;
    if (subscribedHolder_)
        holderListener_ = subscribedHolder_->OnChange.add(*this, [this] { UpdateSprite(); });
}

void ThembleImage::onDisable() {
    ThembleItem::onDisable();
    if (ThemeController* c = ThemeController::Instance()) c->OnChangeTheme.remove(themeListener_);
    if (subscribedHolder_) subscribedHolder_->OnChange.remove(holderListener_);
    subscribedHolder_.reset();
}

void ThembleImage::SetTISpite(std::shared_ptr<ThembleItemSprite> holder) {
    TISprite = std::move(holder);
    UpdateSprite();
}

void ThembleImage::UpdateSprite() {
    if (!ChangeSprite) return;
    if (!_image) _image = getComponent<engine::Image>();
    engine::Image* image = _image.get();
    if (!image) return;
    const ThemeItem* theme = currentTheme();
    const ThemeSprite* s = theme && TISprite ? theme->GetSprite(TISprite->SpriteId) : nullptr;
    // A missing or empty entry clears the picture, so the previous theme's sprite does not linger.
    if (s && !s->Sprite.empty())
        image->setSprite(s->Sprite);
    else
        image->setSprite(std::shared_ptr<const engine::Sprite>());
}
