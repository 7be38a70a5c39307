#pragma once
// Themable UI graphics: ThembleItem takes its graphic's colour from the current theme by
// id and fades to the new colour over the controller's fade time when the theme changes;
// ThembleImage also swaps its image's sprite at once. In templates the holders are given by
// their ids ("ColorId", "SpriteId").
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <memory>

class ThembleItemColor {
  public:
    int ColorId = 0;
    engine::Event<> OnChange;
    ThembleItemColor() = default;
    explicit ThembleItemColor(int id) : ColorId(id) {}
    void ChangeId(int id) {
        ColorId = id;
        OnChange.invoke();
    }
};

class ThembleItemSprite {
  public:
    int SpriteId = 0;
    engine::Event<> OnChange;
    ThembleItemSprite() = default;
    explicit ThembleItemSprite(int id) : SpriteId(id) {}
    void ChangeId(int id) {
        SpriteId = id;
        OnChange.invoke();
    }
};

class ThembleItem : public engine::Component {
  public:
    bool ChangeColor = true;
    std::shared_ptr<ThembleItemColor> TIColor;

    // Replaces the colour holder and recolours at once.
    void SetTIColor(std::shared_ptr<ThembleItemColor> holder);
    void UpdateColor();
    engine::Graphic* graphic();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    template <class V> void fields(V& v) {
        v("ChangeColor", ChangeColor);
        v("ColorId", colorId_);
    }

  protected:
    virtual void ChangeTheme();

  private:
    engine::Routine Fade(engine::Color from, engine::Color to, float duration);
    void SetColor(engine::Color c);

    int colorId_ = 0;
    engine::Ref<engine::Graphic> _graphics;
    engine::ListenerId themeListener_ = 0, holderListener_ = 0;
    std::shared_ptr<ThembleItemColor> subscribedHolder_;
};

class ThembleImage : public ThembleItem {
  public:
    bool ChangeSprite = true;
    std::shared_ptr<ThembleItemSprite> TISprite;

    void SetTISpite(std::shared_ptr<ThembleItemSprite> holder);
    void UpdateSprite();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    template <class V> void fields(V& v) {
        ThembleItem::fields(v);
        v("ChangeSprite", ChangeSprite);
        v("SpriteId", spriteId_);
    }

  private:
    int spriteId_ = 0;
    engine::Ref<engine::Image> _image;
    engine::ListenerId themeListener_ = 0, holderListener_ = 0;
    std::shared_ptr<ThembleItemSprite> subscribedHolder_;
};

ENGINE_REGISTER_COMPONENT(ThembleItem, engine::Component, "ThembleItem");
ENGINE_REGISTER_COMPONENT(ThembleImage, ThembleItem, "ThembleImage");
