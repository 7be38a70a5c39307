/*
 * Fills one gallery cell and reports a tap on it. Both Init() forms set the name and handler
 * through Show() first, then request the picture, which Into() places when it arrives.
 */
#include "chat/AvatarView.h"

#include "chat/StoryContainer.h"
#include "engine/core/Object.h"

namespace {

// The search resumes after the inserted text, so a replacement containing the searched text is not
// replaced again.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

void AvatarView::Show(const std::string& name, SelectAction select) {
    heroName = name;
    onSelect = std::move(select);
    if (nameText) nameText->setText(name);
}

std::function<void(const std::shared_ptr<engine::Sprite>&)> AvatarView::Into() {
    // Holds the image rather than the cell; a picture that arrives after the image is gone is
    // dropped.
    engine::Ref<engine::Image> target = image;
    return [target](const std::shared_ptr<engine::Sprite>& sprite) {
        if (target) target->setSprite(sprite);
    };
}

void AvatarView::Init(const std::string& name, const std::string& imageName, SelectAction select) {
    Show(name, std::move(select));
    if (StoryContainer* stories = StoryContainer::Main) stories->LoadCommanAvatar(imageName, Into());
}

void AvatarView::Init(const std::string& name, const std::string& folderName, const std::string& imageName,
                      SelectAction select) {
    // A name starting with "Sec_" is loaded with false and the folder put in: "Sec_2" in folder
    // "Nova" becomes "Nova_2". Other names go unchanged with true.
    Show(name, std::move(select));
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    if (imageName.rfind("Sec_", 0) == 0)
        stories->LoadAvatar(false, folderName, ReplaceAll(imageName, "Sec_", folderName + "_"), Into());
    else
        stories->LoadAvatar(true, folderName, imageName, Into());
}

void AvatarView::OnSelect() {
    SelectAction select = onSelect;
    if (select) select(heroName, image ? image->sprite() : nullptr);
}
