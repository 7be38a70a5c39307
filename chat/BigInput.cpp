/*
 * Runs the typing bar. The first enabling sets the character limit and subscribes to the field;
 * from then on a text change goes through Changed, which updates the send button and the counter.
 * Setup shows the chosen hero and focuses the field, while OnSend leaves adding the line to the
 * current ConstuctorController.
 */
#include "chat/BigInput.h"

#include "chat/ConstuctorController.h"
#include "chat/LetterCounter.h"
#include "chat/ModuleC.h"
#include "engine/core/Object.h"

void BigInput::onEnable() {
    // Later openings stop here; otherwise the listener would be added again and defaultColor
    // reread from an image already handed to ShowLetterCount.
    if (shown_) return;
    shown_ = true;
    if (sendImage) defaultColor = sendImage->color();
    if (!input) return;
    ModuleC* module = ModuleC::Instance.get();
    input->setCharacterLimit(module ? module->ChapterSettings.MaxCharInReplicaLimit
                                    : ChapterSettingsGO{}.MaxCharInReplicaLimit);
    // Counts text already in the field, which has not raised a change event for this listener.
    Changed(input->text());
    engine::Ref<BigInput> self(this);
    input->onValueChanged().add(*this, [self](const std::string& text) {
        if (self) self->Changed(text);
    });
}

void BigInput::Changed(const std::string& text) {
    const int length = LetterCount(text);
    if (sendButton) sendButton->setInteractable(length > 0);
    ShowLetterCount(countText.get(), sendImage.get(), counterFormat, length, input ? input->characterLimit() : 0,
                    true, activeColor, defaultColor);
}

void BigInput::Setup(const StoryModel::Data::Hero& hero) {
    if (StoryContainer* stories = StoryContainer::Main) {
        engine::Ref<engine::Image> target = selectedHeroImage;
        stories->LoadHeroImage(hero.id, hero.imageName, [target](const StoryContainer::SpritePtr& sprite) {
            if (target) target->setSprite(sprite);
        });
    }
    if (selectedHeroName) selectedHeroName->setText(hero.name);
    if (input) input->activate();
}

void BigInput::OnSend() {
    if (ConstuctorController* editor = ConstuctorController::Current()) editor->AddTextReplica();
}

void BigInput::Close() {
    if (input) input->deactivate();
    object().setActive(false);
}
