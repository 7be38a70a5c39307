/*
 * Runs a hero chip: it shows the name and picture, reports a selection and opens the edit window
 * after a long press. A press selects at once and, on an editable chip, starts a timer that the
 * release stops. The window's callbacks write the changed name and picture to the main story
 * container and then tell the chapter editor, while a deletion goes straight to the editor.
 */
#include "chat/HeroPresenter.h"

#include "chat/AddWindow.h"
#include "chat/CharacterList.h"
#include "chat/ConstuctorController.h"
#include "chat/StoryContainer.h"
#include "engine/core/Object.h"

void HeroPresenter::Setup(const Hero& h, std::function<void(const Hero&)> select) {
    hero = h;
    if (characterName) characterName->setText(h.name);
    onSelect = std::move(select);
    StoryContainer* stories = StoryContainer::Main;
    if (!stories || !image) return;
    // The reply holds the image and not the chip, so a picture that arrives after the image is
    // gone is dropped.
    engine::Ref<engine::Image> target = image;
    stories->LoadHeroImage(h.id, h.imageName, [target](const StoryContainer::SpritePtr& sprite) {
        if (target) target->setSprite(sprite);
    });
}

// The callback runs before the ring is lit, so a handler that unselects all chips does not undo
// this chip's highlight.
void HeroPresenter::Select() {
    if (onSelect) onSelect(hero);
    if (selectedRing) selectedRing->setActive(true);
    if (characterName) characterName->setColor({0, 0, 0, 1});
}

void HeroPresenter::Unselect() {
    if (selectedRing) selectedRing->setActive(false);
    if (characterName) characterName->setColor(defaultColor);
}

bool HeroPresenter::handlesPointer(engine::PointerEventKind kind) const {
    return kind == engine::PointerEventKind::Down || kind == engine::PointerEventKind::Up ||
           kind == engine::PointerEventKind::BeginDrag;
}

void HeroPresenter::onPointer(engine::PointerEventKind kind, const engine::PointerEventData&) {
    if (kind == engine::PointerEventKind::Down) OnPointerDown();
    if (kind == engine::PointerEventKind::Up) OnPointerUp();
    if (kind == engine::PointerEventKind::BeginDrag) OnBeginDrag();
}

void HeroPresenter::OnPointerDown() {
    drag_ = false;
    Select();
    if (!editable) return;
    // Stops a wait left from an earlier press, so that two timers cannot open the window.
    wait_.stop();
    wait_ = startRoutine(LongPress());
}

void HeroPresenter::OnPointerUp() {
    if (editable) wait_.stop();
}

// Reaches the window only if nobody stops the routine first: a release after 0.4 seconds leaves it
// closed.
engine::Routine HeroPresenter::LongPress() {
    co_await engine::waitSeconds(LongPressSeconds);
    OpenEditWindow();
}

void HeroPresenter::OpenEditWindow() {
    ConstuctorController* editor = ConstuctorController::Current();
    AddWindow* window = editor ? editor->AddWindow() : nullptr;
    if (!window) return;
    window->object().setActive(true);
    // The id and image name are copied as they are on opening, so a later Setup on this chip
    // cannot redirect the edit to another hero.
    const int chipHeroId = hero.id;
    const std::string imageName = hero.imageName;
    engine::Ref<HeroPresenter> self(this);
    auto update = [self, chipHeroId, imageName](int, const std::string& name, const AddWindow::SpritePtr& sprite) {
        // The container and the editor are looked up again when the edit is confirmed, because
        // either may have gone while the window was open.
        StoryContainer* stories = StoryContainer::Main;
        ConstuctorController* editor = ConstuctorController::Current();
        if (!stories || !editor) return;
        stories->UpdateHeroImage(imageName, sprite);
        StoryModel::Data::Hero changed;
        if (auto& data = stories->Data()) {
            for (auto& h : data->heroes)
                if (h.id == chipHeroId) {
                    h.name = name;
                    // Copied after the rename, so the editor receives the new name.
                    changed = h;
                    break;
                }
        }
        editor->HeroUpdated(changed);
    };
    auto remove = [](int id) {
        if (ConstuctorController* editor = ConstuctorController::Current()) editor->DeleteHero(id);
    };
    window->Init(hero, image ? std::const_pointer_cast<engine::Sprite>(image->sprite()) : nullptr, update, remove);
}
