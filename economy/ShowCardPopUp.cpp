/*
 * Creates the card viewer, puts a card's pictures into the card cache and paints the card from
 * there. SetValues stores the key, writes the given pictures, repaints and then refreshes the
 * count of opened cards, so the painting reads the cached file and not the picture passed in.
 * Repaint leaves missingPicture_ behind for Show, which is why a viewer has to be filled before it
 * is shown.
 */
#include "economy/ShowCardPopUp.h"

#include "economy/CardsController.h"
#include "economy/RewardsLinks.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"

ShowCardPopUp* ShowCardPopUp::CreateShowCardPopUp() {
    return dynamic_cast<ShowCardPopUp*>(
        PrefabFactory::CreateBaseUnit(UIUnitsNames::ShowCardPopUp, PrefabFactory::parentPopUp()));
}

void ShowCardPopUp::ShowWonCard(const std::string& key, std::shared_ptr<const engine::Sprite> picture,
                                std::shared_ptr<const engine::Sprite> preview) {
    try {
        if (ShowCardPopUp* viewer = CreateShowCardPopUp()) {
            viewer->SetValues(ShowCardConfig(key, std::move(picture), std::move(preview)));
            viewer->Show();
        }
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
}

Page* ShowCardPopUp::SetValues(const std::any& data) {
    // Any other content, an empty std::any included, clears the key and writes no picture.
    if (const auto* config = std::any_cast<ShowCardConfig>(&data))
        SaveImageToFile(config->key, config->sprite, config->spritePreview);
    else
        SaveImageToFile("", nullptr, nullptr);
    Repaint();
    CardsController::UpdateOpenedCardsNumber();
    return this;
}

void ShowCardPopUp::SaveImageToFile(const std::string& cardKey,
                                    const std::shared_ptr<const engine::Sprite>& picture,
                                    const std::shared_ptr<const engine::Sprite>& preview) {
    key = cardKey;
    // The key becomes part of a file name, so one that IsSafeKey rejects stays in the field but
    // nothing is written under it. Repaint makes the same test before loading.
    if (!CardsController::IsSafeKey(key)) return;
    if (picture) CardsController::SaveImageToFile(key, picture);
    if (preview) CardsController::SaveImageToFile("/Preview/" + key + "_preview", preview);
}

namespace {

// The press animation on the parent of a graphic, bound to hide the viewer.
void HideOnPress(engine::Component& graphic, ShowCardPopUp& viewer) {
    engine::Object* parent = graphic.object().parent();
    OnClickButtonAnimation* press = parent ? parent->getComponent<OnClickButtonAnimation>() : nullptr;
    if (!press) return;
    engine::Ref<ShowCardPopUp> self = &viewer;
    // Dropping this viewer's earlier listener first keeps repeated repaints from stacking up Hide
    // calls.
    press->OnEndAnimation.removeOwner(viewer);
    press->OnEndAnimation.add(viewer, [self] {
        if (ShowCardPopUp* v = self.get()) v->Hide();
    });
}

} // namespace

void ShowCardPopUp::Show() {
    // Shown right after a fill that found no picture, it would stay over the screen with
    // nothing in it: it goes instead.
    if (missingPicture_) {
        engine::destroy(object());
        return;
    }
    BaseUnit::Show();
}

void ShowCardPopUp::Repaint() {
    missingPicture_ = false;
    const bool open = CardsController::GetStateCard(key);
    if (engine::AspectRatioFitter* frame = aspectRatioFitter.get()) frame->object().setActive(true);
    engine::Ref<ShowCardPopUp> self = this;
    if (engine::Button* button = ownButton.get()) {
        button->onClick().removeOwner(*this);
        button->onClick().add(*this, [self] {
            if (ShowCardPopUp* v = self.get()) v->Hide();
        });
    }
    // A card that is not open stops here: the frame is on and the tap to close is bound, but no
    // picture is loaded and missingPicture_ stays false, so Show still shows the viewer.
    if (!open) return;
    std::shared_ptr<engine::Texture> texture =
        CardsController::IsSafeKey(key) ? CardsController::LoadTexture(CardsController::PicturePath(key))
                                        : nullptr;
    if (!texture) {
        OwnDebug::LogError(" Card file not find " + RewardsLinks::dataFolder.string() + "/Cards/" + key +
                           ".png");
        // Hide alone would be undone by a Show that follows the fill; the flag tells that Show to
        // destroy the object instead.
        missingPicture_ = true;
        Hide();
        return;
    }
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::fromTexture(texture, key);
    if (engine::AspectRatioFitter* frame = aspectRatioFitter.get())
        frame->setAspectRatio(static_cast<float>(texture->width()) / static_cast<float>(texture->height()));
    // Without both video parts the video card falls through to the still picture below.
    if (videoPlayer && cardVideo && key == VideoCardKey) {
        if (engine::Image* image = cardImage.get()) image->object().setActive(false);
        videoPlayer->clip = key;
        cardVideo->setTexture(texture); // the clip's poster frame
        HideOnPress(*cardVideo, *this);
        cardVideo->object().setActive(true);
        videoPlayer->Play();
        return;
    }
    if (engine::Image* image = cardImage.get()) {
        image->setSprite(sprite);
        HideOnPress(*image, *this);
    }
}
