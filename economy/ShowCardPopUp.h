#pragma once
// The card viewer (unit kind ShowCardPopUp): one card full size over the screen. Given the
// card's picture and preview (a card just won in a story), it writes both to the card
// cache first, then paints the cached picture; a tap or the picture's press animation
// hides it. The one video card plays its clip instead of the picture.
#include "engine/ui/Button.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "foundation/BaseUnit.h"

#include <memory>
#include <string>

struct ShowCardConfig {
    std::string key;
    std::shared_ptr<const engine::Sprite> sprite;
    std::shared_ptr<const engine::Sprite> spritePreview;

    ShowCardConfig() = default;
    ShowCardConfig(std::string k, std::shared_ptr<const engine::Sprite> s,
                   std::shared_ptr<const engine::Sprite> p)
        : key(std::move(k)), sprite(std::move(s)), spritePreview(std::move(p)) {}
};

// Plays the clip packed with the app under a card's name into a raw image; on the desktop
// it shows the clip's poster frame (the card's picture) and records that it plays.
class CardVideoPlayer : public engine::Component {
  public:
    std::string clip;
    bool isPlaying = false;
    void Play() { isPlaying = true; }
    template <class V> void fields(V&) {}
};

class ShowCardPopUp : public BaseUnit {
  public:
    static constexpr const char* VideoCardKey = "Cards.Scene_Mistress_3";

    std::string key;
    engine::Ref<engine::AspectRatioFitter> aspectRatioFitter;
    engine::Ref<engine::Image> cardImage;
    engine::Ref<CardVideoPlayer> videoPlayer;
    engine::Ref<engine::RawImage> cardVideo;
    engine::Ref<engine::Button> ownButton;

    // A viewer under the home's pop-up parent; the caller fills and shows it.
    static ShowCardPopUp* CreateShowCardPopUp();
    // The story's card: a viewer filled with the card's bundle pictures and shown.
    static void ShowWonCard(const std::string& key, std::shared_ptr<const engine::Sprite> picture,
                            std::shared_ptr<const engine::Sprite> preview);
    Page* SetValues(const std::any& data) override;
    void SaveImageToFile(const std::string& key, const std::shared_ptr<const engine::Sprite>& picture,
                         const std::shared_ptr<const engine::Sprite>& preview);
    void Repaint();
    // Shows the viewer unless its painting found no picture (then it is gone).
    void Show() override;

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("aspectRatioFitter", aspectRatioFitter);
        v("cardImage", cardImage);
        v("videoPlayer", videoPlayer);
        v("cardVideo", cardVideo);
        v("ownButton", ownButton);
    }

  private:
    bool missingPicture_ = false;
};

ENGINE_REGISTER_COMPONENT(CardVideoPlayer, engine::Component, "CardVideoPlayer");
ENGINE_REGISTER_COMPONENT(ShowCardPopUp, Page, "ShowCardPopUp");
