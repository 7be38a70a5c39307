/*
 * Edits one chapter of the player's story as a chat. The working chapter lives in the scroll view,
 * while the heroes and pictures live in StoryContainer, so an edit has to keep the line list, the
 * bubbles and the container in step. Opening loads the story, then the chapter, and then builds
 * the screen. A save asks the server for the chapter's status and by it sends the whole chapter, a
 * list of changes, or nothing. Adding a picture or a hero begins with such a save and goes on from
 * its `sent` step.
 */
#include "chat/ConstuctorController.h"

#include "chat/AddWindow.h"
#include "chat/BigInput.h"
#include "chat/CharacterList.h"
#include "chat/ChatScrollView.h"
#include "chat/EditMenu.h"
#include "chat/ImageEditor.h"
#include "chat/ImageFromGallery.h"
#include "chat/LetterCounter.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/ReplicaEditor.h"
#include "chat/SocketConnector.h"
#include "chat/StoryChat.h"
#include "chat/StoryContainer.h"
#include "chat/Tost.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"

#include <algorithm>
#include <map>

// One save in flight: `sent` at most once, then one of the three ends at most once.
struct ConstuctorController::Save {
    // `sent` runs when the status is known and the save goes ahead, `stored` when nothing more is
    // awaited from the server, `failed` when a request got no usable reply, and `refused` when the
    // chapter has too many lines.
    Callback sent, stored, failed, refused;
    bool over = false;

    // Takes one of this object's own members by reference, because the step is recognised by its
    // address; a copy of `sent` would count as an end.
    void Run(Callback& step) {
        if (over) return;
        // Moved out and cleared before the call, so a callback that leads back into this save
        // can't run the same step twice.
        Callback call = std::move(step);
        step = nullptr;
        // Set before the call as well: once `stored` has run, a late `failed` is ignored, and the
        // reverse.
        if (&step != &sent) over = true;
        if (call) call();
    }
};

namespace {

void ShowLoading(bool on) {
    if (LoadingView* loading = LoadingView::Instance()) on ? loading->Show() : loading->Hide();
}

} // namespace

// Finds the open editor through the module; null when there is no module or no editor.
ConstuctorController* ConstuctorController::Current() {
    ModuleC* module = ModuleC::Instance.get();
    if (!module || !module->Constuctor) return nullptr;
    return module->Constuctor->getComponent<ConstuctorController>();
}

StoryModel::Data* ConstuctorController::storyData() const {
    StoryContainer* stories = StoryContainer::Main;
    // Points at the container's own story, not at a copy, so a hero added through it is added to
    // the story itself.
    return stories && stories->Data() ? &*stories->Data() : nullptr;
}

StoryModel::ChapterData& ConstuctorController::chapter() const {
    // The one working copy of the chapter, which callers change in place. There is no null check
    // here: scrollView must be tested before the call.
    return scrollView->ChapterData;
}

int ConstuctorController::MaxLines() const {
    ModuleC* module = ModuleC::Instance.get();
    // Without a module the limit falls back to the default of a freshly made settings object.
    return module ? module->ChapterSettings.MaxReplicasCountLimit : ChapterSettingsGO{}.MaxReplicasCountLimit;
}

int ConstuctorController::MaxChars() const {
    ModuleC* module = ModuleC::Instance.get();
    return module ? module->ChapterSettings.MaxCharInReplicaLimit : ChapterSettingsGO{}.MaxCharInReplicaLimit;
}

void ConstuctorController::Toast(const std::string& key) const {
    if (Tost* tost = Tost::Instance.get()) tost->Show(Localiz::G(key));
}

void ConstuctorController::onDestroy() {
    ModuleC* module = ModuleC::Instance.get();
    // The comparison matters when another editor has registered itself meanwhile: the old one
    // going away must not clear the new one's entry.
    if (module && module->Constuctor.get() == &object()) module->Constuctor = nullptr;
}

// ---- opening

void ConstuctorController::Init(int storyId, int chapterNumber, Callback callback) {
    // Opens a chapter in one of three ways: the tutorial for a player who hasn't passed it, the
    // chapter already held, or a fresh load. `callback` runs at once in the first two and is
    // handed to the view in the third.
    ModuleC* module = ModuleC::Instance.get();
    ChatStories::Data* saved = module ? module->Data : nullptr;
    // The tutorial needs a loaded save, a prefab name and an installed starter; if one is missing,
    // the editor opens normally. On this path the chapter isn't loaded here, its numbers are just
    // passed on.
    if (saved && !saved->toturialPassed && !tutorialConstructor.empty() && initTutorial) {
        engine::Object& tutorial = PrefabFactory::CreatePrefab(tutorialConstructor, &object());
        tutorial.setActive(true);
        initTutorial(tutorial, storyId, chapterNumber);
        if (callback) callback();
        return;
    }
    if (!scrollView) return;
    // Still holding this chapter with the author's unsaved lines: they stay.
    if (inited && storyId == storyId_ && chapterNumber == scrollView->ChapterNumber) {
        if (callback) callback();
        return;
    }
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    engine::Ref<ConstuctorController> self(this);
    // The story must be loaded first: LoadChapter gets just a chapter number and works on the
    // story the container holds. The container and the editor are tested again at each reply, as
    // either may be gone by then.
    stories->LoadData(storyId, [self, storyId, chapterNumber, callback](const StoryModel::Data&) {
        StoryContainer* stories = StoryContainer::Main;
        if (!self || !stories) return;
        stories->LoadChapter(chapterNumber, [self, storyId, chapterNumber, callback](const StoryModel::ChapterData& c) {
            if (!self || !self->scrollView) return;
            // The ids change together with the chapter, after both loads. Set earlier, they would
            // make the old lines look like the new chapter, and a save in between would send them
            // under the wrong number.
            self->storyId_ = storyId;
            self->scrollView->ChapterData = c;
            self->scrollView->ChapterNumber = chapterNumber;
            self->scrollView->storyId = storyId;
            // Another chapter than the one on screen is shown anew.
            self->Build(callback);
        });
    });
}

// Shows the chapter now held by the scroll view. It marks the editor as filled, which lets a later
// Init for the same chapter keep the unsaved lines.
void ConstuctorController::Build(Callback callback) {
    inited = true;
    scrollView->UpdateView(std::move(callback));
    HideEditMenu();
    if (characterList) characterList->Init();
    if (title) {
        const StoryModel::Data* data = storyData();
        title->setText((data ? data->name : std::string()) + " / " +
                       Localiz::G("chat_chapter", {scrollView->ChapterNumber}));
    }
    if (bigInput) bigInput->InputText("");
}

// ---- text lines

ConstuctorController::Replica ConstuctorController::NewTextLine(const std::string& text) {
    // Takes the id from the chapter's counter, so deleted ids aren't given out again: with
    // nextReplicaId 5 the line gets 5 and the counter goes to 6. BuildChanges pairs lines by these
    // ids. The caller still has to put the line into the chapter.
    StoryModel::ChapterData& c = chapter();
    Replica line;
    line.id = c.nextReplicaId++;
    line.author = characterList ? characterList->SelectedCharecter().id : 0;
    line.type = "text";
    line.text = text;
    return line;
}

void ConstuctorController::OpenInputWindow() {
    if (!bigInput) return;
    bigInput->object().setActive(true);
    if (characterList) bigInput->Setup(characterList->SelectedCharecter());
}

void ConstuctorController::AddTextReplica() {
    if (!bigInput || !scrollView) return;
    const std::string text = bigInput->InputText();
    if (text.empty()) return;
    if (Censor::HaveBadWords(text)) {
        Toast("chat_bad_words");
        return;
    }
    if (static_cast<int>(chapter().replicas.size()) > MaxLines()) {
        if (Tost* tost = Tost::Instance.get()) tost->Show(Localiz::G("chat_replicas_limit_exceeded", {MaxLines()}));
        return;
    }
    // NextReplica is given no line and shows the chapter's next one, so the line has to be in the
    // chapter before the call.
    chapter().replicas.push_back(NewTextLine(text));
    // At once: a smooth scroll still running would leave the next line unshown.
    scrollView->NextReplica(true);
    bigInput->InputText("");
    bigInput->Close();
}

void ConstuctorController::OnSelect(engine::Object* rect, int index) {
    if (!scrollView) return;
    // Set first, because SelectedReplicaView depends on it. The index is a place in the line list,
    // not a line id.
    scrollView->SelectedReplicaIndex = index;
    ReplicaView* view = scrollView->SelectedReplicaView();
    // Prefers the hero the bubble is bound to, then the author id stored in the line, and 0 when
    // there is no bubble.
    const int heroId = view && view->hero() ? view->hero()->id : view ? view->replica().author : 0;
    OwnDebug::Log("OnSelect: " + std::to_string(index) + ", hero: " + std::to_string(heroId), 0);
    if (!editMenu) return;
    // The last argument tells text lines from the others: a picture line passes false, a missing
    // bubble counts as text.
    editMenu->Init(rect, heroId, !view || view->replica().type == "text");
    editMenu->object().setActive(true);
}

// The editors opened from the menu read SelectedReplicaIndex again when they confirm, after this
// has run, so clearing the highlight must not lose the index.
void ConstuctorController::HideEditMenu() {
    if (editMenu) editMenu->object().setActive(false);
    if (scrollView) scrollView->UnselectAll();
}

void ConstuctorController::CloseEditMenu() {
    HideEditMenu();
}

void ConstuctorController::OpenReplicaEditor() {
    ReplicaView* view = scrollView ? scrollView->SelectedReplicaView() : nullptr;
    if (!view || !replicaEditor) return;
    engine::Ref<ConstuctorController> self(this);
    replicaEditor->object().setActive(true);
    // The trailing 0 is just handed back to the callback; UpdateSelectedReplica ignores it and
    // uses the selected index.
    replicaEditor->Init(
        view->replica().text,
        [self](int index) {
            if (self) self->UpdateSelectedReplica(index);
        },
        0);
    // Selects the line's present author, because confirming writes the selected character into the
    // line. Without it a change of text alone could also change the speaker.
    if (characterList) characterList->Select(view->replica().author);
    HideEditMenu();
}

void ConstuctorController::AddAbove() {
    if (scrollView) AskForLineAt(scrollView->SelectedReplicaIndex);
}

void ConstuctorController::AddBelow() {
    if (scrollView) AskForLineAt(scrollView->SelectedReplicaIndex + 1);
}

// The place is fixed now and comes back through the callback, so it doesn't depend on what is
// selected when the author confirms.
void ConstuctorController::AskForLineAt(int index) {
    if (!replicaEditor || !scrollView) return;
    engine::Ref<ConstuctorController> self(this);
    replicaEditor->object().setActive(true);
    replicaEditor->Init(
        "",
        [self](int at) {
            if (self) self->InsertTextReplica(at);
        },
        index);
    HideEditMenu();
}

void ConstuctorController::InsertTextReplica(int index) {
    if (!replicaEditor || !scrollView) return;
    const std::string text = replicaEditor->text();
    if (text.empty()) {
        Toast("chat_empty_replica");
        return;
    }
    if (static_cast<int>(chapter().replicas.size()) > MaxLines()) {
        if (Tost* tost = Tost::Instance.get()) tost->Show(Localiz::G("chat_replicas_limit_exceeded", {MaxLines()}));
        return;
    }
    auto& lines = chapter().replicas;
    // The chapter may have changed while the text was being written: with 10 lines an index of 12
    // becomes 10, which appends.
    index = std::clamp(index, 0, static_cast<int>(lines.size()));
    // Kept as a separate copy, so it can be given to the view without a reference into the list
    // being changed.
    const Replica line = NewTextLine(text);
    lines.insert(lines.begin() + index, line);
    scrollView->Add(line, index);
    // The lines after it move down one place; their bubbles must select the right line.
    scrollView->UpdateList();
}

void ConstuctorController::UpdateSelectedReplica(int) {
    OwnDebug::Log("UpdateSelectedReplica");
    if (!replicaEditor || !scrollView) return;
    const std::string text = replicaEditor->text();
    if (Censor::HaveBadWords(text)) {
        Toast("chat_bad_words");
        return;
    }
    if (text.empty()) {
        Toast("chat_empty_replica");
        return;
    }
    // LetterCount measures the text here, not its size in bytes; a text of exactly MaxChars
    // passes.
    if (LetterCount(text) > MaxChars()) {
        Toast("chat_excess_of_limit");
        return;
    }
    auto& lines = chapter().replicas;
    const int at = scrollView->SelectedReplicaIndex;
    // Guards against an index that no longer has a line: in a chapter of 7 lines, 7 is already
    // out.
    if (at < 0 || at >= static_cast<int>(lines.size())) return;
    // The line is changed in place and keeps its id, so a later save reports it as changed rather
    // than as one deleted and one new.
    lines[static_cast<size_t>(at)].text = text;
    lines[static_cast<size_t>(at)].author = characterList ? characterList->SelectedCharecter().id : 0;
    scrollView->Edit(lines[static_cast<size_t>(at)]);
    scrollView->UpdateList();
    replicaEditor->object().setActive(false);
}

void ConstuctorController::AddReplica() {
    if (!replicaEditor || !scrollView) return;
    const std::string text = replicaEditor->text();
    if (Censor::HaveBadWords(text)) {
        Toast("chat_bad_words");
        return;
    }
    if (LetterCount(text) > MaxChars()) {
        Toast("chat_excess_of_limit");
        return;
    }
    // At the end, in the chapter and on screen alike.
    auto& lines = chapter().replicas;
    const Replica line = NewTextLine(text);
    lines.push_back(line);
    // The index is that of the line just pushed: with 5 lines after the push it is 4.
    scrollView->Add(line, static_cast<int>(lines.size()) - 1);
    scrollView->UpdateList();
    replicaEditor->object().setActive(false);
}

// ---- picture lines

void ConstuctorController::AddImage() {
    // -1 asks for the end of the chapter, whatever its length is once the picture has been chosen.
    OpenExplorer(-1);
}

void ConstuctorController::AddImageAbove() {
    if (!scrollView) return;
    // Read before the menu is hidden and carried through the save and the gallery, so later
    // selections don't move the place.
    const int at = scrollView->SelectedReplicaIndex;
    HideEditMenu();
    OpenExplorer(at);
}

void ConstuctorController::AddImageBelow() {
    if (!scrollView) return;
    const int at = scrollView->SelectedReplicaIndex + 1;
    HideEditMenu();
    OpenExplorer(at);
}

void ConstuctorController::OpenExplorer(int index) {
    engine::Ref<ConstuctorController> self(this);
    // The gallery opens from the save's `sent` step, so it doesn't wait for the server to confirm.
    // A failed or refused save ends here with its toast, and no gallery opens.
    SaveStory([self, index] {
        ImageFromGallery* picker = ImageFromGallery::Instance();
        if (!self || !picker) return;
        picker->GetImage(ImageFromGallery::ReplicaWidth, ImageFromGallery::ReplicaHeight,
                         [self, index](ImageFromGallery::SpritePtr picture) {
                             StoryContainer* stories = StoryContainer::Main;
                             // The author may have left the editor or cancelled while the gallery
                             // was open, so everything is tested again before a number is used up.
                             if (!self || !picture || !stories || !self->scrollView) return;
                             StoryModel::ChapterData& c = self->chapter();
                             // Named by a counter of its own, separate from line ids:
                             // nextImagesNumber 3 gives "image_3". The counter is saved for the
                             // next picture further down, after the name is taken.
                             const std::string name = "image_" + std::to_string(c.nextImagesNumber);
                             // Stored under its name before the line is shown, so the bubble can
                             // find the picture.
                             stories->AddChapterImage(name, std::move(picture));
                             Replica line;
                             line.id = c.nextReplicaId++;
                             line.author = self->characterList ? self->characterList->SelectedCharecter().id : 0;
                             line.type = "image";
                             line.imageName = name;
                             ++c.nextImagesNumber;
                             // The end of the chapter is shown by NextReplica as in
                             // AddTextReplica; another place needs an explicit bubble and a
                             // renumbering.
                             if (index == -1) {
                                 c.replicas.push_back(line);
                                 self->scrollView->NextReplica(true);
                                 return;
                             }
                             const int at = std::clamp(index, 0, static_cast<int>(c.replicas.size()));
                             c.replicas.insert(c.replicas.begin() + at, line);
                             self->scrollView->Add(line, at);
                             self->scrollView->UpdateList();
                         });
    });
}

void ConstuctorController::OpenImageEditor() {
    ReplicaView* view = scrollView ? scrollView->SelectedReplicaView() : nullptr;
    if (!view || !imageEditor) return;
    engine::Ref<ConstuctorController> self(this);
    imageEditor->object().setActive(true);
    // The image is identified by its name, which comes back with the new picture.
    imageEditor->Init(view->replica().imageName, [self](SpritePtr sprite, const std::string& imageName) {
        if (self) self->UpdateSelectedImageReplica(std::move(sprite), imageName);
    });
    // As in the text editor, the present author is selected first because confirming writes the
    // selected character into the line.
    if (characterList) characterList->Select(view->replica().author);
    HideEditMenu();
}

void ConstuctorController::UpdateSelectedImageReplica(SpritePtr sprite, const std::string& imageName) {
    OwnDebug::Log("UpdateSelectedImageReplica");
    if (!scrollView) return;
    auto& lines = chapter().replicas;
    const int at = scrollView->SelectedReplicaIndex;
    if (at < 0 || at >= static_cast<int>(lines.size())) return;
    Replica& line = lines[static_cast<size_t>(at)];
    line.author = characterList ? characterList->SelectedCharecter().id : 0;
    // The picture is replaced under the same name, so the line's imageName stays valid. This
    // precedes Edit, so that the bubble is refreshed with the new picture already in place.
    if (StoryContainer* stories = StoryContainer::Main) stories->UpdateChapterImage(imageName, std::move(sprite));
    scrollView->Edit(line);
    scrollView->UpdateList();
    if (imageEditor) imageEditor->object().setActive(false);
}

void ConstuctorController::RemoveSelectedReplica() {
    if (!scrollView) return;
    auto& lines = chapter().replicas;
    // Read before the bubble is deleted, so the line erased below is the one that was selected
    // even if deleting changes the selection.
    const int at = scrollView->SelectedReplicaIndex;
    scrollView->Delete();
    if (at >= 0 && at < static_cast<int>(lines.size())) lines.erase(lines.begin() + at);
    scrollView->UpdateList();
    HideEditMenu();
}

// ---- heroes

void ConstuctorController::OpenAddWindow(bool isMain) {
    // Begins with a save, like adding a picture, and opens the window from its `sent` step. The
    // window's callback looks the story and the container up again, as they may have changed by
    // then.
    engine::Ref<ConstuctorController> self(this);
    SaveStory([self, isMain] {
        if (!self || !self->addWindow) return;
        self->addWindow->object().setActive(true);
        self->addWindow->Init(isMain, [self](bool main, const std::string& name, const SpritePtr& sprite) {
            StoryContainer* stories = StoryContainer::Main;
            StoryModel::Data* data = self ? self->storyData() : nullptr;
            if (!stories || !data || !self->scrollView) return;
            OwnDebug::Log("AddHero " + name);
            StoryModel::ChapterData& c = self->chapter();
            if (main) {
                // The main hero sits at index 1, so the list is filled up to two entries first: an
                // empty list gets ids 0 and 1. The reference below is taken after this, since
                // push_back can move the entries.
                while (data->heroes.size() < 2)
                    data->heroes.push_back({static_cast<int>(data->heroes.size()), "", ""});
                stories->UpdateHeroImage("hero_1", sprite);
                Hero& hero = data->heroes[1];
                hero.name = name;
                hero.imageName = "hero_1";
                // A main hero deleted from this chapter and made again takes part in it again.
                if (std::find(c.heroesIds.begin(), c.heroesIds.end(), 1) == c.heroesIds.end())
                    c.heroesIds.push_back(1);
                if (self->characterList) self->characterList->AddHero(hero);
                return;
            }
            // One past the last hero's id: after 4 comes 5 with the picture "hero_5". An empty
            // list starts at 2, leaving 0 and 1 to the branch above. This relies on the list
            // ending with its highest id.
            const int id = data->heroes.empty() ? 2 : data->heroes.back().id + 1;
            const std::string imageName = "hero_" + std::to_string(id);
            stories->UpdateHeroImage(imageName, sprite);
            Hero hero{id, name, imageName};
            // A hero is entered twice: the chapter's list says who takes part, the story's list
            // holds the name and picture.
            c.heroesIds.push_back(id);
            data->heroes.push_back(hero);
            if (self->characterList) self->characterList->AddHero(hero);
        });
    });
}

// Takes the hero out of this chapter with all their lines. The story's own hero list isn't
// touched, so other chapters keep the hero.
void ConstuctorController::DeleteHero(int heroId) {
    if (!scrollView) return;
    StoryModel::ChapterData& c = chapter();
    // Bubbles go first, while the lines still tell which ids belong to the hero. The loop walks
    // the chapter's list, so the view's Delete must leave that list alone.
    for (const Replica& line : c.replicas)
        if (line.author == heroId) scrollView->Delete(line.id);
    c.heroesIds.erase(std::remove(c.heroesIds.begin(), c.heroesIds.end(), heroId), c.heroesIds.end());
    c.replicas.erase(std::remove_if(c.replicas.begin(), c.replicas.end(),
                                    [heroId](const Replica& line) { return line.author == heroId; }),
                     c.replicas.end());
    // Re-bound once the lines are gone, so every bubble's place matches its line.
    scrollView->UpdateList();
    if (characterList) characterList->OnDeleteHero(heroId);
}

// The edited hero's name or picture can appear on many bubbles, so the whole list is re-bound, not
// one line.
void ConstuctorController::HeroUpdated(const Hero& hero) {
    if (characterList) characterList->OnUpdateHero(hero);
    if (scrollView) scrollView->UpdateList();
}

// ---- tutorial, preview

void ConstuctorController::OpenTutorial() {
    if (tutorialConstructor.empty() || !initTutorial || !scrollView) return;
    engine::Object& tutorial = PrefabFactory::CreatePrefab(tutorialConstructor, &object());
    tutorial.setActive(true);
    // Unlike in Init, the tutorial is opened on request whether or not it has been passed, for the
    // chapter on screen.
    initTutorial(tutorial, storyId_, scrollView->ChapterNumber);
}

void ConstuctorController::OnRead() {
    if (!scrollView) return;
    // Created beside the editor, under the same parent. It is given the chapter as it stands here,
    // unsaved lines included, so reading needs no save first.
    engine::Object& window = PrefabFactory::CreatePrefab(storyChatPref, object().parent());
    window.setActive(true);
    if (StoryChat* reader = window.getComponent<StoryChat>())
        reader->Init(storyId_, scrollView->ChapterNumber, chapter(), {}, true);
}

// ---- saving

std::vector<StoryModel::Changes> ConstuctorController::BuildChanges(const StoryModel::ChapterData& server,
                                                                    const StoryModel::ChapterData& edited) {
    // Compares two states of a chapter by line id. The maps hold pointers into both arguments,
    // which is enough because they are used just within this call.
    std::map<int, const Replica*> before, after;
    for (const Replica& line : server.replicas)
        before.emplace(line.id, &line);
    for (const Replica& line : edited.replicas)
        after.emplace(line.id, &line);
    std::vector<StoryModel::Changes> changes;
    for (int id = 0; id < edited.nextReplicaId; ++id) {
        auto was = before.find(id);
        auto is = after.find(id);
        // A line present on both sides is listed as changed without comparing its content, so an
        // untouched line is sent again too.
        if (was != before.end() && is != after.end())
            changes.emplace_back("changes", *is->second);
        else if (was != before.end())
            changes.emplace_back("delete", *was->second);
        else if (is != after.end())
            changes.emplace_back("new", *is->second);
    }
    return changes;
}

// `callback` is the `sent` step, so it can run before the server has stored anything. `onError` is
// the `refused` step and covers too many lines; a failed request shows its toast instead.
void ConstuctorController::SaveStory(Callback callback, Callback onError) {
    RunSave(std::move(callback), {}, {}, std::move(onError));
}

// Runs one save through its requests. The status row decides the way: a draft is sent whole, a
// released chapter as changes against the server's copy.
void ConstuctorController::RunSave(Callback sent, Callback stored, Callback failed, Callback refused) {
    SocketConnector* api = SocketConnector::Instance;
    StoryContainer* stories = StoryContainer::Main;
    // Shared by the request callbacks and the failure listener, which finish at different times
    // and may outlive this call.
    auto save = std::make_shared<Save>(Save{std::move(sent), std::move(stored), std::move(failed),
                                            std::move(refused)});
    // Without a connector, a loaded story and a view there is nothing to send, so the save ends as
    // failed before a listener is added.
    if (!api || !stories || !stories->Data() || !scrollView) {
        Toast("chat_save_failed");
        save->Run(save->failed);
        return;
    }
    engine::Ref<ConstuctorController> self(this);
    // A request of this save that gets no usable reply fails it: the chapter stays here, and
    // this message follows the mode's own for a failed request.
    auto failedOp = std::make_shared<engine::ListenerId>();
    // The listener's id is shared because `fail` is made before `add` returns it. The listener is
    // removed before the step runs, so a save started from the callback doesn't meet the old one.
    auto fail = [self, save, failedOp] {
        if (save->over) return;
        if (SocketConnector* api = SocketConnector::Instance) api->onWaitedRequestFailed.remove(*failedOp);
        if (self) self->Toast("chat_save_failed");
        save->Run(save->failed);
    };
    *failedOp = api->onWaitedRequestFailed.add(*this, [save, fail](const std::string& op) {
        // The event reports failures of other requests too; just the three operations a save can
        // send are taken as its own.
        if (op == "GetChaptersTableData" || op == "SendChapter" || op == "SaveChanges") fail();
    });
    // Ends the save as stored and drops the listener, so a later failed request isn't taken for
    // this save's.
    auto done = [save, failedOp] {
        if (SocketConnector* api = SocketConnector::Instance) api->onWaitedRequestFailed.remove(*failedOp);
        save->Run(save->stored);
    };
    // Copied now, since the editor may be gone or hold another chapter when the replies come.
    const int storyId = storyId_;
    const int number = scrollView->ChapterNumber;
    api->GetChaptersTableData(storyId, false, [self, save, fail, done, storyId, number](
                                                  const SocketConnector::ChapterRows& rows) {
        StoryContainer* stories = StoryContainer::Main;
        SocketConnector* api = SocketConnector::Instance;
        if (!self || !stories || !api || !stories->Data()) return;
        auto row = std::find_if(rows.begin(), rows.end(), [number](const StoryModel::ChapterTableData& r) {
            return r.chapter_number == number;
        });
        // A chapter the server has no row for has no status to go by, so the save fails.
        if (row == rows.end()) {
            fail();
            return;
        }
        // The pictures are copied out of the container's caches, so the later callback still has
        // them if the container changes or goes away.
        const SocketConnector::Images heroImages(stories->HeroesImages().begin(), stories->HeroesImages().end());
        const SocketConnector::Images chapterImages(stories->ChapterImages().begin(),
                                                    stories->ChapterImages().end());
        const std::string& status = row->status;
        if (status == StoryModel::Status::Writing || status == StoryModel::Status::Rework) {
            // A draft of exactly MaxLines lines is still sent; one more refuses the save with a
            // toast.
            if (static_cast<int>(self->chapter().replicas.size()) <= self->MaxLines()) {
                api->SendChapter(*stories->Data(), self->chapter(), number, heroImages, chapterImages, done);
                // Runs once the request has been handed over; `stored` follows from `done` when
                // the answer comes.
                save->Run(save->sent);
            } else {
                if (Tost* tost = Tost::Instance.get())
                    tost->Show(Localiz::G("chat_replicas_limit_exceeded", {self->MaxLines()}));
                save->Run(save->refused);
            }
            return;
        }
        if (status == StoryModel::Status::Released) {
            // Runs before the server's copy is even loaded, so whoever waits for `sent` isn't held
            // up by the comparison.
            save->Run(save->sent);
            // The server's copy comes through the loader, not the container, so the
            // editor's pictures stay in the container's caches.
            Loader* loader = stories->loader;
            if (!loader) {
                fail();
                return;
            }
            // A copy for the case that the editor is closed before the server's chapter arrives.
            // If it is still open, its current lines are compared instead, with edits made during
            // the load.
            const StoryModel::ChapterData fallback = self->chapter();
            loader->LoadChapterData(
                storyId, number,
                [self, fallback, storyId, number, heroImages, chapterImages, done](StoryModel::ChapterData server) {
                    SocketConnector* api = SocketConnector::Instance;
                    if (!api) return;
                    const StoryModel::ChapterData& edited = self && self->scrollView ? self->chapter() : fallback;
                    api->SaveChanges(storyId, number, BuildChanges(server, edited), heroImages, chapterImages, done);
                },
                fail);
            return;
        }
        if (status == StoryModel::Status::InModeration)
            OwnDebug::LogError("Открыта история у которой статус \"на модерации\"!");
        // Under the remaining statuses nothing is sent, yet both steps run so that the caller goes
        // on and the listener is removed.
        save->Run(save->sent);
        done();
    });
}

// Saves and leaves for the story list, but just once the save is `stored`; after a failed or
// refused save the loading view goes and the editor stays open with its lines.
void ConstuctorController::OnSave() {
    if (leaving_) return;
    ShowLoading(true);
    engine::Ref<ConstuctorController> self(this);
    RunSave(
        {},
        [self] {
            // Comes before the check of the editor, so the loading view is hidden even when the
            // editor has gone meanwhile.
            ShowLoading(false);
            if (!self || self->leaving_) return;
            // Two quick taps can start two saves; the first to be stored sets this, and the second
            // then doesn't open the page or destroy the editor again.
            self->leaving_ = true;
            if (ModuleC* module = ModuleC::Instance.get()) {
                // Unregistered before the page opens, so Current() no longer finds an editor that
                // is about to be destroyed.
                if (module->Constuctor.get() == &self->object()) module->Constuctor = nullptr;
                module->OpenMyStoriesPage();
            }
            engine::destroy(self->object());
        },
        [] { ShowLoading(false); }, [] { ShowLoading(false); });
}
