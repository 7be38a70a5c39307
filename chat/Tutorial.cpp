/*
 * Plays a scripted demonstration on an editor created for it, with the page counter choosing each
 * step. Init remembers the chapter the author asked for, prepares the editor and shows the first
 * page. From then on NextPage runs the step of the page on show through OnNext and then moves the
 * counter. The steps build on one another: heroes are added before the lines that carry their ids,
 * and each line names its position. The final step goes through End, which saves, reloads the
 * author's story and removes the tour once the real editor reports back.
 */
#include "chat/Tutorial.h"

#include "chat/AddWindow.h"
#include "chat/CharacterList.h"
#include "chat/ChatFailure.h"
#include "chat/ChatScrollView.h"
#include "chat/ConstuctorController.h"
#include "chat/EditMenu.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/StoryContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"

namespace {

// Does nothing when no loading view exists, so callers need no check of their own.
void Spinner(bool on) {
    if (LoadingView* loading = LoadingView::Instance()) on ? loading->Show() : loading->Hide();
}

// The ids 1 and 2 are what the scripted lines pass as their author, so the two must stay in step.
const StoryModel::Data::Hero kRomeo{1, "Romeo", "hero_1"};
const StoryModel::Data::Hero kJuliet{2, "Juliet", "hero_2"};

} // namespace

// The list is rebuilt from the parent's children on each call, and child order is page order.
// Without a parent it is empty, and no page is ever turned.
std::vector<engine::Object*> Tutorial::pages() const {
    std::vector<engine::Object*> out;
    for (size_t i = 0; pagesParent && i < pagesParent->childCount(); ++i)
        out.push_back(pagesParent->child(i));
    return out;
}

// One pass switches the chosen page on and the others off. An index past the end would leave them
// all hidden.
void Tutorial::ShowPage(size_t index) {
    const auto all = pages();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setActive(i == index);
}

void Tutorial::Init(int storyId, int chapterNumber) {
    originalStoryId = storyId;
    originalChapterNumber = chapterNumber;
    // A repeated Init reuses the editor made the first time and only resets its story and the
    // page.
    if (!constuctor) {
        engine::Object& editor = PrefabFactory::CreatePrefab(
            constuctorPref, constuctorParent ? constuctorParent.get() : &object());
        editor.setActive(true);
        constuctor = editor.getComponent<ConstuctorController>();
    }
    // The tour's editor has no tour of its own.
    if (constuctor) {
        constuctor->tutorialConstructor.clear();
        constuctor->Init(tutorialStoryId, 1, [] {});
    }
    counter = 0;
    ShowPage(0);
}

// The step runs before the counter moves, so it belongs to the page being left: Next on page 1
// adds Romeo, then page 2 appears.
void Tutorial::NextPage() {
    OnNext();
    const size_t count = pages().size();
    // The counter stops on the last page. With 12 pages it reaches 11, where 11 + 1 < 12 fails,
    // and step 11 is the one that ends the tour.
    if (count > 0 && static_cast<size_t>(counter) + 1 < count) {
        ++counter;
        ShowPage(static_cast<size_t>(counter));
    }
}

void Tutorial::AddLine(int id, int author, const std::string& type, const std::string& text,
                       const std::string& image, int position) {
    if (!constuctor || !constuctor->ScrollView()) return;
    StoryModel::ChapterData::Replica line;
    line.id = id;
    line.author = author;
    line.type = type;
    line.text = text;
    line.imageName = image;
    constuctor->ScrollView()->Add(line, position);
}

void Tutorial::OnNext() {
    if (!constuctor) return;
    switch (counter) {
    case 1:
        if (constuctor->CharacterList()) constuctor->CharacterList()->AddHero(kRomeo);
        break;
    case 2:
        AddLine(1, 1, "text", "Farewell, farewell! one kiss, and I'll descend.", "", 0);
        break;
    case 3:
        // Author 0 is neither of the two heroes' ids; the image line below uses it as well.
        AddLine(2, 0, "text", "He goeth down", "", 1);
        break;
    case 4:
        if (constuctor->CharacterList()) constuctor->CharacterList()->AddHero(kJuliet);
        AddLine(3, 2, "text",
                "Art thou gone so? love, lord, ay, husband, friend!\n"
                "I must hear from thee every day in the hour,\n"
                "For in a minute there are many days:\n"
                "O, by this count I shall be much in years\n"
                "Ere I again behold my Romeo!",
                "", 2);
        break;
    case 5:
        AddLine(5, 0, "image", "", "image_0", 3);
        break;
    case 6:
        if (EditMenu* menu = constuctor->EditMenu()) {
            menu->Init(nullptr, 1, true);
            menu->object().setActive(true);
        }
        break;
    case 7:
        if (EditMenu* menu = constuctor->EditMenu()) menu->object().setActive(false);
        break;
    case 8:
        ShowHeroWindow();
        break;
    case 9:
        if (AddWindow* window = constuctor->AddWindow()) window->object().setActive(false);
        break;
    case 11:
        End();
        break;
    default:
        break;
    }
}

void Tutorial::ShowHeroWindow() {
    AddWindow* window = constuctor->AddWindow();
    StoryContainer* stories = StoryContainer::Main;
    if (!window || !stories) return;
    window->object().setActive(true);
    // The image may arrive after the window is gone, so the callback holds a ref and tests it
    // before use.
    engine::Ref<AddWindow> windowRef(window);
    stories->LoadHeroImage(kJuliet.id, kJuliet.imageName, [windowRef](StoryContainer::SpritePtr sprite) {
        // No update or delete action: OK and delete change nothing.
        if (windowRef)
            windowRef->Init(kJuliet, std::const_pointer_cast<engine::Sprite>(sprite), nullptr, nullptr);
    });
}

void Tutorial::End() {
    ModuleC* module = ModuleC::Instance.get();
    // The mark has to be set before the save below, or the stored data would not hold it.
    if (module && module->Data) module->Data->toturialPassed = true;
    SLS::Save();
    if (StoryContainer* stories = StoryContainer::Main) stories->Reset();
    Spinner(true);
    if (!module) return Spinner(false);
    engine::Ref<Tutorial> self(this);
    // Copied into locals so that the load callback carries the ids itself and does not read them
    // from a tour that may be gone by then.
    const int storyId = originalStoryId, chapterNumber = originalChapterNumber;
    // The sample story replaced the mode's current story; an editor already built on the
    // author's chapter keeps its lines and reads its header from the container again.
    if (StoryContainer* stories = StoryContainer::Main)
        stories->LoadData(
            storyId,
            [self, storyId, chapterNumber](const StoryModel::Data&) {
                ModuleC* module = ModuleC::Instance.get();
                if (!module) return Spinner(false);
                // The tour is destroyed only when the editor reports that it is open, so its own
                // object stays in place during the load.
                module->OpenConstuctor(storyId, chapterNumber, [self] {
                    Spinner(false);
                    if (self) engine::destroy(self->object());
                });
            },
            [] { ChatStories::ShowFailure(); });
}
