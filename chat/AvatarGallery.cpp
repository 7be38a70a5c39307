/*
 * Fills the two tabs of the gallery and passes one choice back. Init() stores the choice handler,
 * opens the first tab and asks StoryContainer for both sets of data; the answers start the
 * routines PlaceCommon() and PlaceStory(), which add one cell per frame. Each cell gets a function
 * from Selector(), so a tap in either tab ends in OnSelect(), which calls the stored handler and
 * then destroys the gallery. The loads' answers hold a Ref and test it before use, as the gallery
 * can be closed while a load is under way.
 */
#include "chat/AvatarGallery.h"

#include "chat/StoryContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/TextElement.h"

AvatarGallery::SelectAction AvatarGallery::Selector() {
    engine::Ref<AvatarGallery> self(this);
    return [self](const std::string& name, const SpritePtr& sprite) {
        if (self) self->OnSelect(name, sprite);
    };
}

void AvatarGallery::Init(Callback callback, SelectAction select) {
    onSelect = std::move(select);
    OpenTab(0);
    InitTab1(std::move(callback));
    InitTab2();
}

void AvatarGallery::InitTab1(Callback callback) {
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) {
        // With no container there is nothing to wait for, so the caller is told at once that the
        // tab is done.
        if (callback) callback();
        return;
    }
    engine::Ref<AvatarGallery> self(this);
    stories->LoadCommonAvatarsList(
        [self, callback](AvatarGalleryData::CommonList list) {
            if (self) self->startRoutine(self->PlaceCommon(std::move(list.avatars), callback));
        },
        // A list that does not come leaves the tab empty; the spinner still goes.
        [callback] {
            if (callback) callback();
        });
}

// Brings the views in line with the names by index, reusing cells that exist. With 5 views and 3
// names the last 2 are destroyed; with 2 views and 5 names, 2 are refilled and 3 made. The
// callback runs after the last cell; an empty list goes straight to it.
engine::Routine AvatarGallery::PlaceCommon(std::vector<std::string> names, Callback callback) {
    while (avatarViews.size() > names.size()) {
        if (avatarViews.back()) engine::destroy(avatarViews.back()->object());
        avatarViews.pop_back();
    }
    // Taken before the loop because emplace_back() grows the vector; below this index an empty
    // entry is replaced in place, from it on new cells are appended.
    const size_t placed = avatarViews.size();
    for (size_t i = 0; i < names.size(); ++i) {
        AvatarView* cell = i < placed ? avatarViews[i].get() : nullptr;
        if (!cell && avatarTemplate && container1) {
            engine::Object& made = engine::instantiate(*avatarTemplate, container1.get());
            made.setActive(true);
            cell = made.getComponent<AvatarView>();
            if (i < placed) avatarViews[i] = cell;
            else avatarViews.emplace_back(cell);
        }
        if (cell) cell->Init("", names[i], Selector());
        co_await engine::nextFrame();
    }
    if (callback) callback();
}

void AvatarGallery::InitTab2() {
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    engine::Ref<AvatarGallery> self(this);
    stories->LoadAvatarsData([self](AvatarGalleryData::Story story) {
        if (self) self->startRoutine(self->PlaceStory(std::move(story)));
    });
}

engine::Routine AvatarGallery::PlaceStory(AvatarGalleryData::Story story) {
    // Checked before anything is made, so a story never gets a title without its grid.
    if (!container2 || !storyTitle || !gridForAvatars || !avatarTemplate) co_return;
    engine::Object& title = engine::instantiate(*storyTitle, container2.get());
    title.setActive(true);
    if (auto* text = title.getComponentInChildren<engine::TextElement>(true)) text->setText(story.name);
    // Title and grid are made with no co_await between them, so the routine of another story can't
    // slip its own objects in between.
    engine::Object& grid = engine::instantiate(*gridForAvatars, container2.get());
    grid.setActive(true);
    for (const auto& hero : story.heroes) {
        engine::Object& made = engine::instantiate(*avatarTemplate, &grid);
        made.setActive(true);
        if (AvatarView* cell = made.getComponent<AvatarView>())
            cell->Init(hero.name, story.folderName, hero.imageName, Selector());
        co_await engine::nextFrame();
    }
}

// Clears every tab and button first, then marks the chosen one. A number out of range therefore
// leaves no tab open. Tabs and buttons are checked separately, so the two lists may differ in
// length.
void AvatarGallery::OpenTab(int number) {
    for (auto& tab : tabs)
        if (tab) tab->setActive(false);
    for (auto& button : tabsButton)
        if (button) button->setColor(unselectedColor);
    if (number >= 0 && number < static_cast<int>(tabs.size()) && tabs[static_cast<size_t>(number)])
        tabs[static_cast<size_t>(number)]->setActive(true);
    if (number >= 0 && number < static_cast<int>(tabsButton.size()) && tabsButton[static_cast<size_t>(number)])
        tabsButton[static_cast<size_t>(number)]->setColor(selectedColor);
}

void AvatarGallery::OnSelect(const std::string& name, const SpritePtr& sprite) {
    // The local copy keeps the function alive while it runs, even if the handler changes onSelect
    // or destroys the gallery.
    SelectAction select = onSelect;
    if (select) select(name, sprite);
    Close();
}

void AvatarGallery::Close() {
    engine::destroy(object());
}
