// The editor tutorial on the sample story the stand-in serves ("Romeo and Juliet"): the
// first opening of the editor plays it instead, step by step on the tutorial's own editor;
// its end saves the pass and opens the chapter asked for; the editor's button replays it.
#include "ChatEditorFixture.h"

#include "chat/HeroPresenter.h"
#include "chat/LoadingView.h"
#include "chat/Tutorial.h"

namespace chat_ui_test {
namespace {

// Plays the editor's tour page by page and checks what each page changes in the tour's own editor,
// then what is left in the author's editor and in the save. Next turns one page and waits for the
// requests it starts; PlayToTheEnd repeats that through the last page. The first test starts the
// tour by opening the editor with the pass unset, the second from the editor's button with an
// unsaved line in the chapter.
class ChatTutorial : public ChatEditorTest {
  protected:
    // Gives null once the tour is gone, which is how the tests wait for its end.
    Tutorial* tour() { return find<Tutorial>(); }
    // The tutorial's editor's lines, top to bottom: text, or the picture's name.
    static std::vector<std::string> Lines(ConstuctorController& editor) {
        std::vector<std::string> out;
        // Slots without a view are left out, so the result holds just the lines that are really
        // shown.
        for (auto& v : editor.ScrollView()->replicasViewList)
            if (v) out.push_back(v->replica().type == "text" ? v->replica().text : v->replica().imageName);
        return out;
    }
    // Next, then the frames its step needs.
    void Next() {
        tour()->NextPage();
        settle();
    }
    // Starts from the tour's current page, so it also works midway. Page 11 is the last of twelve,
    // and the Next after it closes the tour; t is not touched after that call.
    void PlayToTheEnd() {
        Tutorial* t = tour();
        for (int i = t->counter; i < 11; ++i)
            Next();
        ASSERT_EQ(t->counter, 11);
        Next();
    }
};

TEST_F(ChatTutorial, TheFirstOpeningPlaysTheTourOnTheSampleStoryAndEndsInTheAskedChapter) {
    chat().toturialPassed = false;
    bool opened = false;
    shell().OpenConstuctor(kStory, 1, [&] { opened = true; });
    EXPECT_TRUE(opened) << "the editor hands over to the tour at once";
    Tutorial* t = tour();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(editor().inited) << "the author's chapter waits for the tour";
    // The tour's editor appears some frames later, so the pointer is tested before its inited
    // flag.
    ASSERT_TRUE(pump([&] { return t->constuctor && t->constuctor->inited; }));
    settle();
    ConstuctorController& sample = *t->constuctor;
    EXPECT_EQ(sample.title->text(), "Romeo and Juliet / " + Localiz::G("chat_chapter", {1}));
    const std::string own =
        "Capulet's orchard, a moment before dawn. A rope ladder hangs from Juliet's window.";
    EXPECT_EQ(Lines(sample), std::vector<std::string>{own});
    ASSERT_EQ(t->pages().size(), 12u);
    EXPECT_TRUE(t->pages()[0]->activeSelf());

    Next(); // page 0: only the page turns
    EXPECT_EQ(t->counter, 1);
    EXPECT_FALSE(t->pages()[0]->activeSelf());
    EXPECT_TRUE(t->pages()[1]->activeSelf());
    EXPECT_FALSE(sample.CharacterList()->mainChar->object().activeSelf());
    Next(); // Romeo joins as the main hero
    EXPECT_TRUE(sample.CharacterList()->mainChar->object().activeSelf());
    EXPECT_EQ(sample.CharacterList()->SelectedCharecter().name, "Romeo");
    // Four pages in one go take the counter from 2 to 6; the checks below look at their combined
    // result.
    for (int i = 0; i < 4; ++i)
        Next();
    EXPECT_EQ(sample.CharacterList()->heroPresenterDictionary.count(2), 1u) << "Juliet's chip";
    const std::string speech = "Art thou gone so? love, lord, ay, husband, friend!\n"
                               "I must hear from thee every day in the hour,\n"
                               "For in a minute there are many days:\n"
                               "O, by this count I shall be much in years\n"
                               "Ere I again behold my Romeo!";
    // The tour's lines are put above the sample chapter's own line, which stays last.
    EXPECT_EQ(Lines(sample), (std::vector<std::string>{"Farewell, farewell! one kiss, and I'll descend.",
                                                       "He goeth down", speech, "image_0", own}));
    std::vector<int> speakers;
    for (auto& v : sample.ScrollView()->replicasViewList)
        speakers.push_back(v->replica().author);
    // The authors match the lines above one by one: 1 is Romeo, 2 is Juliet, and 0 marks the
    // narration, the picture and the sample's own line.
    EXPECT_EQ(speakers, (std::vector<int>{1, 0, 2, 0, 0}));
    // Five lines are on screen while the chapter data still holds its single one.
    EXPECT_EQ(sample.ScrollView()->ChapterData.replicas.size(), 1u) << "shown only, not written";

    Next();
    EXPECT_TRUE(sample.EditMenu()->object().activeSelf());
    Next();
    EXPECT_FALSE(sample.EditMenu()->object().activeSelf());
    Next(); // the hero window, on Juliet
    AddWindow& window = *sample.AddWindow();
    EXPECT_TRUE(window.object().activeSelf());
    // The name and the picture may not arrive on the same frame, so the wait asks for both.
    ASSERT_TRUE(pump([&] { return window.inputText->text() == "Juliet" && window.inputImage->sprite(); }));
    // Counted before OnOk, so that the comparison afterwards shows no hero was added to the story.
    const auto heroes = StoryContainer::Main->Data()->heroes.size();
    window.OnOk(); // only closes
    step();
    EXPECT_FALSE(window.object().activeSelf());
    EXPECT_EQ(StoryContainer::Main->Data()->heroes.size(), heroes);
    Next();
    Next();
    EXPECT_EQ(t->counter, 11);
    EXPECT_TRUE(t->pages()[11]->activeSelf());
    EXPECT_FALSE(chat().toturialPassed);

    Next(); // the end
    EXPECT_TRUE(chat().toturialPassed);
    // Reads the stored text rather than the live state, which proves that the pass was written out
    // and not just set in memory.
    EXPECT_NE(settings.getString(SaveLoadSystem::PrefsName).find("\"toturialPassed\":true"),
              std::string::npos)
        << "saved at once";
    // The author's editor, not yet inited while the tour ran, must now have loaded the chapter
    // first asked for.
    ASSERT_TRUE(pump([&] { return tour() == nullptr && editor().inited; }));
    settle();
    EXPECT_EQ(editor().ScrollView()->ChapterNumber, 1);
    EXPECT_EQ(editor().title->text(), "Letters to the Lighthouse / " + Localiz::G("chat_chapter", {1}));
    EXPECT_FALSE(LoadingView::Instance()->IsShown());

    // Passed: the next opening goes straight to the chapter.
    const int number = NewChapter();
    Open(number);
    EXPECT_EQ(tour(), nullptr);
    EXPECT_EQ(editor().ScrollView()->ChapterNumber, number);
}

TEST_F(ChatTutorial, TheTutorialButtonReplaysItAndReturnsToTheChapterBeingEdited) {
    const int number = NewChapter();
    Open(number);
    editor().CharacterList()->Select(1);
    // This line is not saved, so it can outlast the tour only if the author's editor keeps its own
    // state.
    Say("Still here after the tour.");
    editor().OpenTutorial();
    Tutorial* t = tour();
    ASSERT_NE(t, nullptr);
    // The tour remembers the story and chapter it was started from, since it loads the sample
    // story in between and has to come back.
    EXPECT_EQ(t->originalStoryId, kStory);
    EXPECT_EQ(t->originalChapterNumber, number);
    ASSERT_TRUE(pump([&] { return t->constuctor && t->constuctor->inited; }));
    settle();
    PlayToTheEnd();
    ASSERT_TRUE(pump([&] { return tour() == nullptr; }));
    settle();
    EXPECT_EQ(editor().ScrollView()->ChapterNumber, number);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Still here after the tour."}) << "the unsaved line stays";
    // The tour put the sample's header in place of the author's, so the story must be loaded again
    // before its id can be compared.
    ASSERT_NE(editor().storyData(), nullptr);
    EXPECT_EQ(editor().storyData()->id, kStory) << "the header is the author's story again, not the sample's";
    EXPECT_FALSE(LoadingView::Instance()->IsShown());
}

} // namespace
} // namespace chat_ui_test
