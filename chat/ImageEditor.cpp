/*
 * Keeps the current sprite in shown_ and mirrors it to the panel's image. Init empties the panel
 * and asks the story container for the named picture, OpenExplorer swaps in a cropped gallery
 * pick, and Save hands the sprite to the action and closes the panel.
 */
#include "chat/ImageEditor.h"

#include "chat/ImageFromGallery.h"
#include "chat/StoryContainer.h"
#include "engine/core/Object.h"

void ImageEditor::Show(SpritePtr sprite) {
    shown_ = std::move(sprite);
    if (image) image->setSprite(shown_);
}

void ImageEditor::Init(const std::string& name, SaveAction save) {
    imageName = name;
    onSave = std::move(save);
    // Must come before the request: the late download is shown only while shown_ is still empty.
    Show(nullptr);
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    engine::Ref<ImageEditor> self(this);
    stories->LoadChapterImage(name, [self, name](const StoryContainer::SpritePtr& sprite) {
        // A picture picked meanwhile wins over the late download.
        if (self && self->imageName == name && !self->shown_) self->Show(sprite);
    });
}

void ImageEditor::OpenExplorer() {
    ImageFromGallery* picker = ImageFromGallery::Instance();
    if (!picker) return;
    engine::Ref<ImageEditor> self(this);
    picker->GetImage(ImageFromGallery::ReplicaWidth, ImageFromGallery::ReplicaHeight,
                     [self](ImageFromGallery::SpritePtr picture) {
                         if (self && picture) self->Show(std::move(picture));
                     });
}

void ImageEditor::Save() {
    // A local copy keeps the action alive if it replaces onSave while running.
    SaveAction action = onSave;
    if (action && shown_) action(shown_, imageName);
    Cancel();
}

void ImageEditor::Cancel() {
    object().setActive(false);
}
