// The chapter editor's heroes: the strip built from the chapter's heroes, new heroes made
// in the hero window with the name and picture checks, a long press to edit or delete a
// hero, and the avatar gallery's two tabs.
#include "ChatEditorFixture.h"

#include "chat/AvatarGallery.h"
#include "chat/AvatarView.h"
#include "chat/DialogMenu.h"
#include "chat/HeroPresenter.h"
#include "chat/StoryEditor.h"

namespace chat_ui_test {
namespace {

// The helpers call the window's handlers directly and keep no state of their own: each reads
// through the open editor, so a test calls Open before using them.
class ChatEditorHeroes : public ChatEditorTest {
  protected:
    AddWindow& window() { return *editor().AddWindow(); }

    // Opens the hero window for a new hero (the chapter is saved first).
    void OpenNewHero(bool isMain = false) {
        // The window comes up only after the save has run, so the helper waits for it. A failed
        // ASSERT here leaves only this helper, and the test itself goes on.
        editor().OpenAddWindow(isMain);
        ASSERT_TRUE(pump([&] { return window().object().activeSelf(); }));
        step();
    }
    // Picks the gallery's photo as the hero's picture.
    void PickPhoto() {
        // The pick ends some frames later and avatarSelected marks it. The flag has to be false
        // beforehand, or an earlier pick would end the wait at once.
        window().OpenExplorer();
        ASSERT_TRUE(pump([&] { return window().avatarSelected; }));
    }
    void Name(const std::string& name) { window().inputText->setText(name); }
    void Ok() {
        window().OnOk();
        step(2);
    }
    // Ids of the strip's ordinary chips; empty entries are passed over. The narration and the main
    // hero have presenters of their own, narrationChar and mainChar, so a chapter with heroes 0, 1
    // and 3 gives {3}.
    std::vector<int> Chips() {
        std::vector<int> out;
        for (auto& [id, chip] : editor().CharacterList()->heroPresenterDictionary)
            if (chip) out.push_back(id);
        return out;
    }
};

TEST_F(ChatEditorHeroes, ANewHeroIsCheckedThenJoinsTheChapterAndTheStory) {
    Open(NewChapter());
    OpenNewHero();
    EXPECT_EQ(window().title->text(), Localiz::G("chat_add_hero"));
    EXPECT_FALSE(window().deleteButton->activeSelf());
    EXPECT_TRUE(window().cancelButton->activeSelf());
    EXPECT_FALSE(window().inputImage->object().activeSelf());
    ASSERT_TRUE(window().inputImage->sprite()) << "the packed default portrait";
    EXPECT_EQ(window().inputImage->sprite()->nativeSize().x, 240);

    // Lowered while the window is already open, so the long name below is refused only if OnOk
    // reads the limit itself. "Bartholomew" has 11 letters: within the input's 30, over the 5
    // allowed here.
    ModuleC::Instance->ChapterSettings.HeroNameLimit = 5; // below the input's own limit of 30
    struct Case {
        const char* name;
        std::string heroName;
        bool picture;
        const char* toast;
    };
    // Each case breaks one rule and keeps the others, so the toast can be put down to that rule:
    // "Heck" fits the limit and has a picture, "Bob" is a good name without one. A missing name
    // and a long one share a toast.
    for (const Case& c : {Case{"no name", "", true, "chat_select_name"},
                          Case{"name over the limit", "Bartholomew", true, "chat_select_name"},
                          Case{"forbidden word", "Heck", true, "chat_bad_words_in_name"},
                          Case{"no picture, default only", "Bob", false, "chat_select_image"}}) {
        SCOPED_TRACE(c.name);
        Name(c.heroName);
        // The window stays open between cases, so a picture picked in the last one would still
        // count. Clearing the flag also makes PickPhoto wait for a new pick. The default portrait
        // does not set it, which is what the last case relies on.
        window().avatarSelected = false;
        if (c.picture) PickPhoto();
        Ok();
        EXPECT_EQ(Toasted(), Localiz::G(c.toast));
        EXPECT_TRUE(window().object().activeSelf()) << "the window stays";
    }
    // Still one after four refusals: a refused hero sends nothing.
    EXPECT_EQ(Received("SendChapter"), 1) << "opening the window saved the chapter";

    Name("Bobby"); // exactly the limit
    PickPhoto();
    Ok();
    EXPECT_FALSE(window().object().activeSelf());
    const StoryModel::Data& story = *StoryContainer::Main->Data();
    // The story came with heroes 0, 1 and 2, so the fourth gets 2 + 1 = 3 and his picture is named
    // after that id. The chapter's own list goes from {0, 1} to {0, 1, 3}: hero 2 belongs to the
    // story but was never in this chapter.
    ASSERT_EQ(story.heroes.size(), 4u);
    EXPECT_EQ(story.heroes.back().id, 3) << "the last hero's id + 1";
    EXPECT_EQ(story.heroes.back().name, "Bobby");
    EXPECT_EQ(story.heroes.back().imageName, "hero_3");
    EXPECT_EQ(edited().heroesIds, (std::vector<int>{0, 1, 3}));
    auto portrait = StoryContainer::Main->HeroesImage("hero_3");
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->nativeSize().x, 240);
    EXPECT_EQ(portrait->nativeSize().y, 240);
    EXPECT_EQ(Chips(), (std::vector<int>{3}));
    EXPECT_EQ(editor().CharacterList()->SelectedCharecter().id, 3) << "the new hero speaks next";
    // A spoken line shows that the selection reaches the author stored with the line, not just the
    // strip's look.
    Say("Bobby here");
    EXPECT_EQ(edited().replicas.back().author, 3);
}

TEST_F(ChatEditorHeroes, TheStripShowsOnlyTheChapterHeroes) {
    // Chapter 1 of the sample story: the narration, Ada and Keeper of the story's three.
    Open(1);
    EXPECT_EQ(Chips(), (std::vector<int>{2}));
    EXPECT_TRUE(editor().CharacterList()->mainChar->object().activeSelf());
    EXPECT_FALSE(editor().CharacterList()->addMainChar->activeSelf());
    EXPECT_TRUE(editor().CharacterList()->narrationChar->IsSelected());

    // A story whose main hero has no name yet shows the add control instead.
    StoryContainer::Main->Data()->heroes[1].name = "";
    // The name was changed in the data alone, so the strip has to be built again to notice. Hero
    // 1's empty name is what swaps mainChar for addMainChar, though his id is still in the
    // chapter.
    editor().CharacterList()->Init();
    EXPECT_FALSE(editor().CharacterList()->mainChar->object().activeSelf());
    EXPECT_TRUE(editor().CharacterList()->addMainChar->activeSelf());
}

TEST_F(ChatEditorHeroes, TheMainHeroIsMadeInPlaceOneAndDeletingHimLeavesTheNarrationSpeaking) {
    Open(NewChapter());
    // Selecting him first gives the deletion a line to remove and a current speaker to replace.
    // Without it the checks for an empty view and for speaker 0 would hold from the start.
    editor().CharacterList()->Select(1);
    Say("Ada line");
    editor().DeleteHero(1);
    step(2);
    EXPECT_TRUE(Shown().empty()) << "his lines go with him";
    EXPECT_FALSE(editor().CharacterList()->mainChar->object().activeSelf());
    EXPECT_TRUE(editor().CharacterList()->addMainChar->activeSelf());
    EXPECT_EQ(editor().CharacterList()->SelectedCharecter().id, 0);
    EXPECT_EQ(StoryContainer::Main->Data()->heroes.size(), 3u) << "the story keeps its heroes";

    // With isMain set the hero is written over place 1 instead of being added at the end: the
    // story still has three heroes, the picture is hero_1 rather than hero_3, and id 1 returns to
    // the chapter's list.
    OpenNewHero(true);
    Name("Ann");
    PickPhoto();
    Ok();
    const StoryModel::Data& story = *StoryContainer::Main->Data();
    EXPECT_EQ(story.heroes[1].name, "Ann");
    EXPECT_EQ(story.heroes[1].imageName, "hero_1");
    EXPECT_EQ(story.heroes.size(), 3u);
    EXPECT_TRUE(editor().CharacterList()->mainChar->object().activeSelf());
    EXPECT_EQ(editor().CharacterList()->SelectedCharecter().id, 1);
    // The comparison is of pointers, so the strip must show the very sprite the container holds,
    // not an equal copy. The cast only drops the const so that both sides have one type.
    EXPECT_EQ(StoryContainer::Main->HeroesImage("hero_1"), std::const_pointer_cast<engine::Sprite>(
                                                               editor().CharacterList()->mainChar->image->sprite()));
    EXPECT_EQ(edited().heroesIds, (std::vector<int>{0, 1}));
}

TEST_F(ChatEditorHeroes, HoldingAChipOpensItsHeroForEditingOrDeleting) {
    Open(1);
    // The reference outlives the rename because the chip is updated in place, which the name check
    // below reads through it. Once the hero is deleted his chip leaves the dictionary, and the
    // reference is not used again.
    HeroPresenter& keeper = *editor().CharacterList()->heroPresenterDictionary.at(2);
    keeper.OnPointerDown();
    // Sixteen frames are half a second, so a frame is 1/32 s. The long press must set in after 0.5
    // s and by 0.625 s, the two holds tried here.
    step(16); // half a second
    keeper.OnPointerUp();
    // The frames after the release matter: 16 + 16 would pass the long press if the hold were
    // still counted with the finger up.
    step(16);
    EXPECT_FALSE(window().object().activeSelf()) << "a short hold only selects";
    EXPECT_EQ(editor().CharacterList()->SelectedCharecter().id, 2);
    keeper.OnPointerDown();
    step(20); // 0.625 s
    keeper.OnPointerUp();
    ASSERT_TRUE(window().object().activeSelf());
    EXPECT_EQ(window().title->text(), Localiz::G("chat_edit"));
    EXPECT_EQ(window().inputText->text(), "Keeper");
    EXPECT_TRUE(window().deleteButton->activeSelf());
    EXPECT_FALSE(window().cancelButton->activeSelf());

    // Renamed: the chip and his lines follow.
    Name("Old Keeper");
    Ok();
    EXPECT_EQ(keeper.characterName->text(), "Old Keeper");
    EXPECT_EQ(StoryContainer::Main->GetHero(2)->name, "Old Keeper");
    // Starts false, so the test also fails when no text bubble of his is found. Lines drawn by
    // another kind of view have no TextReplicaView and are skipped.
    bool named = false;
    for (auto& v : editor().ScrollView()->replicasViewList)
        if (auto* t = v->object().getComponent<TextReplicaView>(); t && v->replica().author == 2)
            named = t->authorName->text() == "Old Keeper";
    EXPECT_TRUE(named);

    // Deleted after confirming: his lines leave the chapter, he stays in the story.
    const size_t before = edited().replicas.size();
    // Counted before the deletion, since his lines cannot be told afterwards. Each match adds one,
    // and the chapter must shrink by exactly that many, so nobody else's line may go.
    size_t his = 0;
    for (auto& r : edited().replicas)
        his += r.author == 2;
    keeper.OnPointerDown();
    step(20);
    keeper.OnPointerUp();
    window().OnDelete();
    step();
    ASSERT_TRUE(DialogMenu::Instance->IsOpen());
    // Cancelling has to leave the hero selected for editing, because the second OnDelete below
    // starts from the window as it stands.
    DialogMenu::Instance->OnCancel();
    step();
    EXPECT_TRUE(window().object().activeSelf()) << "cancelling shows the window again";
    window().OnDelete();
    DialogMenu::Instance->OnConfirm();
    step(2);
    EXPECT_EQ(edited().replicas.size(), before - his);
    EXPECT_EQ(Shown(), Stored());
    EXPECT_EQ(BubbleIndices().size(), Shown().size());
    // A bubble's index is the line it selects, so the indices must close up to 0, 1, 2 and on
    // after lines leave the middle. A stale one would open or delete a neighbour's line.
    for (size_t i = 0; i < BubbleIndices().size(); ++i)
        EXPECT_EQ(BubbleIndices()[i], static_cast<int>(i));
    EXPECT_TRUE(Chips().empty());
    EXPECT_EQ(edited().heroesIds, (std::vector<int>{0, 1}));
    EXPECT_EQ(editor().CharacterList()->SelectedCharecter().id, 0);
    EXPECT_TRUE(StoryContainer::Main->GetHero(2)) << "other chapters keep him";
}

TEST_F(ChatEditorHeroes, TheStoryEditorHelperTakesAChipOutAndShowsTheChapterAgain) {
    Open(1);
    const std::vector<std::string> lines = Shown();
    StoryEditor& helper = mode->addComponent<StoryEditor>();
    // Unlike the editor's own DeleteHero, which takes the hero's lines along, this one removes
    // only the chip and then draws the chapter again. The speaker falls back to the narration in
    // both.
    helper.DeleteHero(2);
    ASSERT_TRUE(pump([&] { return Shown().size() == lines.size(); })) << "shown again a line a frame";
    step();
    EXPECT_TRUE(Chips().empty());
    EXPECT_EQ(editor().CharacterList()->SelectedCharecter().id, 0);
    EXPECT_EQ(Shown(), lines) << "the lines themselves stay";
    EXPECT_EQ(BubbleIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ChatEditorHeroes, TheAvatarGalleryFillsBothTabsAndAStoryAvatarNamesTheHero) {
    Open(NewChapter());
    OpenNewHero();
    Name("Typed");
    window().OpenAvatarGallery();
    AvatarGallery* gallery = find<AvatarGallery>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(LoadingView::Instance()->IsShown());
    ASSERT_TRUE(pump([&] { return !LoadingView::Instance()->IsShown(); })) << "the common tab's end takes the spinner down";
    // The spinner speaks only for the common tab. The story tab may still be loading, so
    // everything has to come to rest before its titles and requests are read.
    settle();
    // Two common avatars (cat, fox) in the two cells the template places.
    ASSERT_EQ(gallery->avatarViews.size(), 2u);
    EXPECT_TRUE(gallery->tabs[0]->activeSelf());
    EXPECT_FALSE(gallery->tabs[1]->activeSelf());
    gallery->OpenTab(1);
    EXPECT_EQ(gallery->tabsButton[1]->color(), gallery->selectedColor);
    EXPECT_EQ(gallery->tabsButton[0]->color(), gallery->unselectedColor);
    std::vector<std::string> stories;
    // Titles and avatars share this container. Finding the prefix at position 0 keeps only
    // children whose names begin with StoryTitle, and the true lets the text be found in inactive
    // objects too.
    for (size_t i = 0; i < gallery->container2->childCount(); ++i)
        if (engine::Object* title = gallery->container2->child(i); title->name().rfind("StoryTitle", 0) == 0)
            stories.push_back(title->getComponentInChildren<engine::TextElement>(true)->text());
    // Sorted so that the check does not depend on which story arrives first.
    std::sort(stories.begin(), stories.end());
    EXPECT_EQ(stories, (std::vector<std::string>{"Letters to the Lighthouse", "The Missing Key"}));
    auto paths = server.requestedPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/Avatars/Lighthouse/Secondary/Lighthouse_keeper.png"), paths.end())
        << "Sec_keeper of folder Lighthouse is its secondary avatar Lighthouse_keeper";

    // A common avatar keeps the typed name.
    gallery->avatarViews[0]->OnSelect();
    step(2);
    EXPECT_EQ(window().inputText->text(), "Typed");
    EXPECT_TRUE(window().avatarSelected);
    EXPECT_TRUE(window().inputImage->object().activeSelf());
    EXPECT_EQ(find<AvatarGallery>(), nullptr) << "the gallery goes once an avatar is chosen";

    // A story avatar names the hero.
    window().OpenAvatarGallery();
    // Looked up again because choosing an avatar removed the first gallery, and the old pointer
    // went with it.
    gallery = find<AvatarGallery>();
    ASSERT_TRUE(pump([&] { return !LoadingView::Instance()->IsShown(); }));
    settle();
    AvatarView* keeper = nullptr;
    // The search takes in inactive objects, so it can also meet the template the cells are made
    // from, which must not be chosen.
    for (AvatarView* v : canvas->getComponentsInChildren<AvatarView>(true))
        if (v->heroName == "Keeper" && !v->object().isTemplate()) keeper = v;
    ASSERT_NE(keeper, nullptr);
    keeper->OnSelect();
    step(2);
    EXPECT_EQ(window().inputText->text(), "Keeper");
    Ok();
    EXPECT_EQ(StoryContainer::Main->Data()->heroes.back().name, "Keeper");
}

} // namespace
} // namespace chat_ui_test
