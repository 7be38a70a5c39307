/*
 * Turns a card key into a tile and, when pressed, into an open viewer. SetValues takes the key,
 * asks CardsController whether it is open, and sets the tile's controls from that answer. For an
 * open card it then loads the preview through GetSprite and ties the end of the press animation to
 * ShowCard. GetSprite and ShowCard depend on the key and the open flag, so SetValues has to run
 * first.
 */
#include "economy/CardUnit.h"

#include "economy/CardsController.h"
#include "economy/RewardsLinks.h"
#include "economy/ShowCardPopUp.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"

CardUnit* CardUnit::CreateCardUnit(engine::Object* parent) {
    return dynamic_cast<CardUnit*>(PrefabFactory::CreateUnitInsideBox(UIUnitsNames::CardUnit, parent).second);
}

Page* CardUnit::SetValues(const std::any& data) {
    const auto* text = std::any_cast<std::string>(&data);
    // Anything other than a std::string clears the key, which leaves the tile closed.
    key = text ? std::optional<std::string>(*text) : std::nullopt;
    isOpenedCard = key && CardsController::GetStateCard(*key);
    OnClickButtonAnimation* animation = press.get();
    if (animation && animation->btn()) animation->btn()->setInteractable(isOpenedCard);
    if (engine::Button* button = object().getComponent<engine::Button>())
        button->setInteractable(isOpenedCard);
    if (engine::Object* lock = lockMark.get()) lock->setActive(!isOpenedCard);
    if (engine::Image* picture = image.get()) picture->object().setActive(isOpenedCard);
    if (!isOpenedCard) return this;
    std::shared_ptr<const engine::Sprite> preview = GetSprite();
    if (engine::Image* picture = image.get()) {
        picture->setSprite(preview);
        if (preview)
            if (auto* fitter = picture->object().getComponent<engine::AspectRatioFitter>())
                fitter->setAspectRatio(preview->rect.h / preview->rect.w);
    }
    if (animation) {
        engine::Ref<CardUnit> self = this;
        // Dropping this tile's earlier handler first keeps a repeated SetValues from opening the
        // viewer twice for one press.
        animation->OnEndAnimation.removeOwner(*this);
        animation->OnEndAnimation.add(*this, [self] {
            if (CardUnit* tile = self.get()) tile->ShowCard();
        });
    }
    return this;
}

std::shared_ptr<const engine::Sprite> CardUnit::GetSprite() const {
    if (!isOpenedCard || !key) return nullptr;
    // The key is checked before it becomes part of a path; a refused key ends in the same log line
    // as an absent or undecodable preview.
    std::shared_ptr<engine::Texture> texture =
        CardsController::IsSafeKey(*key) ? CardsController::LoadTexture(CardsController::PreviewPath(*key))
                                         : nullptr;
    if (!texture) {
        OwnDebug::LogError(" Card preview not find " + RewardsLinks::dataFolder.string() + "/Cards/Preview/" +
                           *key + "_preview.png");
        return nullptr;
    }
    return engine::Sprite::fromTexture(texture, *key);
}

void CardUnit::ShowCard() {
    if (!isOpenedCard || !key || key->empty()) return;
    try {
        if (ShowCardPopUp* viewer = ShowCardPopUp::CreateShowCardPopUp()) {
            viewer->SetValues(ShowCardConfig(*key, nullptr, nullptr));
            viewer->Show();
        }
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
}
