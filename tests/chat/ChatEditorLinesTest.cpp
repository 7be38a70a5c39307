// The chapter editor's lines: text lines typed, edited, inserted around and deleted;
// picture lines from the phone's gallery added, inserted, replaced and deleted; the checks
// of what the author types and the chapter's line limit.
#include "ChatEditorFixture.h"

namespace chat_ui_test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(ChatEditorTest, OpensAnEmptyChapterWithItsTitleAndTheNarrationSpeaking) {
    const int number = NewChapter();
    ConstuctorController& e = Open(number);
    EXPECT_TRUE(e.inited);
    // The title joins the story's name and the localized chapter label, which takes the number
    // NewChapter returned.
    EXPECT_EQ(e.title->text(), "Letters to the Lighthouse / " + Localiz::G("chat_chapter", {number}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(e.CharacterList()->SelectedCharecter().id, 0) << "the narration speaks first";
    EXPECT_TRUE(e.CharacterList()->mainChar->object().activeSelf()) << "Ada is the story's main hero";
    EXPECT_FALSE(e.EditMenu()->object().activeSelf());
}

TEST_F(ChatEditorTest, TextLinesAreAddedEditedInsertedAroundAndDeleted) {
    Open(NewChapter());
    Say("one");
    Say("two");
    EXPECT_EQ(editor().bigInput->InputText(), "") << "a sent line leaves the input empty";
    EXPECT_FALSE(editor().bigInput->object().activeSelf());
    Say("");
    EXPECT_EQ(Shown(), (Lines{"one", "two"})) << "an empty input adds nothing";
    // A sent line closes the input by itself, but the empty one was not sent, so the test closes
    // it before turning to the edit menu.
    editor().bigInput->Close();

    // Edit the first line.
    Select(0);
    // Selecting a line opens the menu, and the line's type decides which half shows: text here,
    // pictures in the gallery test below.
    EXPECT_TRUE(editor().EditMenu()->object().activeSelf());
    EXPECT_TRUE(editor().EditMenu()->textEdit->activeSelf());
    EXPECT_FALSE(editor().EditMenu()->imageEdit->activeSelf());
    // The panel takes the menu's place and starts with the selected line's text. Save writes over
    // that line, which keeps its id, as the id check further down shows.
    editor().OpenReplicaEditor();
    step();
    EXPECT_FALSE(editor().EditMenu()->object().activeSelf());
    EXPECT_EQ(editor().replicaEditor->text(), "one");
    Type(editor().replicaEditor->input.get(), "ONE");
    editor().replicaEditor->Save();
    step(2);
    EXPECT_FALSE(editor().replicaEditor->object().activeSelf());

    // Above the first line lands at position 0; below it at 1.
    Select(0);
    // Adding uses the same panel as editing, so what Save does depends on how the panel was
    // opened: after AddAbove or AddBelow it makes a new line and leaves the selected one alone.
    editor().AddAbove();
    step();
    Type(editor().replicaEditor->input.get(), "zero");
    editor().replicaEditor->Save();
    step(2);
    Select(1);
    editor().AddBelow();
    step();
    Type(editor().replicaEditor->input.get(), "one and a half");
    editor().replicaEditor->Save();
    step(2);
    EXPECT_EQ(Shown(), (Lines{"zero", "ONE", "one and a half", "two"}));
    EXPECT_EQ(Stored(), Shown()) << "the chapter's order is the view's";
    EXPECT_EQ(BubbleIndices(), (std::vector<int>{0, 1, 2, 3})) << "each bubble selects its own line";

    // Delete the line after the insertions: the one tapped goes, no other.
    Select(3);
    editor().RemoveSelectedReplica();
    step(2);
    EXPECT_EQ(Shown(), (Lines{"zero", "ONE", "one and a half"}));
    EXPECT_EQ(Stored(), Shown());
    // Ids: one, two, zero, one and a half -> 0, 1, 2, 3; deleting leaves a gap.
    std::vector<int> ids;
    for (auto& r : edited().replicas)
        ids.push_back(r.id);
    // Ids go by order of creation and not by position: "zero" is 2, the edited "ONE" is still 0,
    // and the missing 1 was "two". A released chapter's changes are matched by id, so reusing 1
    // would pass a new line off as an edit of the deleted one.
    EXPECT_EQ(ids, (std::vector<int>{2, 0, 3}));
    EXPECT_EQ(edited().nextReplicaId, 4);
    Say("three");
    EXPECT_EQ(edited().replicas.back().id, 4) << "ids are never given again";
}

TEST_F(ChatEditorTest, WhatTheAuthorTypesIsChecked) {
    Open(NewChapter());
    Say("a darn storm");
    EXPECT_EQ(Toasted(), Localiz::G("chat_bad_words"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(editor().bigInput->InputText(), "a darn storm") << "the refused text stays in the input";
    editor().bigInput->Close();
    Say("calm");

    struct Case {
        const char* name;
        std::string text;
        const char* toast;
    };
    // Opening the panel once while the limit is still 300 fixes what its input accepts. If it
    // first opened under the limit of 6, the input could cut "calmer sea" short and the check made
    // by Save would not be reached.
    Select(0);
    editor().OpenReplicaEditor();
    step();
    editor().replicaEditor->Cancel();
    // Lower than the limit the panel's input took when first shown (300).
    ModuleC::Instance->ChapterSettings.MaxCharInReplicaLimit = 6;
    // "calmer sea" has 10 characters, over the limit of 6. "heck no" has 7 and is over it as well,
    // yet its toast is the one for forbidden words.
    for (const Case& c : {Case{"forbidden word", "heck no", "chat_bad_words"}, Case{"empty", "", "chat_empty_replica"},
                          Case{"too long", "calmer sea", "chat_excess_of_limit"}}) {
        SCOPED_TRACE(c.name);
        // Every round selects and opens anew because Save closes the panel even when it refuses.
        // The big input behaves differently and keeps refused text.
        Select(0);
        editor().OpenReplicaEditor();
        step();
        Type(editor().replicaEditor->input.get(), c.text);
        editor().replicaEditor->Save();
        step(2);
        EXPECT_EQ(Toasted(), Localiz::G(c.toast));
        EXPECT_FALSE(editor().replicaEditor->object().activeSelf()) << "the panel closes, the edit is dropped";
        EXPECT_EQ(Stored(), (Lines{"calm"}));
    }
    // Saving an untouched new line meets the same check as emptying an old one, and no blank line
    // is left behind.
    Select(0);
    editor().AddBelow();
    step();
    editor().replicaEditor->Save();
    step(2);
    EXPECT_EQ(Toasted(), Localiz::G("chat_empty_replica"));
    EXPECT_EQ(Stored(), (Lines{"calm"}));
}

TEST_F(ChatEditorTest, TheLineLimitIsTestedBeforeAddingAndAgainWhenSaving) {
    const int number = NewChapter();
    Open(number);
    ModuleC::Instance->ChapterSettings.MaxReplicasCountLimit = 2;
    Say("a");
    Say("b");
    Say("c");
    // The test before adding is whether the count is already above the limit: with 2 lines, 2 > 2
    // is false and "c" goes in; with 3, 3 > 2 stops "d".
    EXPECT_EQ(Shown(), (Lines{"a", "b", "c"})) << "a chapter of exactly the limit takes one more";
    Say("d");
    EXPECT_EQ(Toasted(), Localiz::G("chat_replicas_limit_exceeded", {2}));
    EXPECT_EQ(Shown(), (Lines{"a", "b", "c"}));

    bool sent = false, refused = false;
    // Saving applies the limit to the chapter as it stands, and 3 > 2 refuses it before anything
    // is sent. Just one of the two callbacks may run.
    editor().SaveStory([&] { sent = true; }, [&] { refused = true; });
    settle();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(sent);
    EXPECT_EQ(Toasted(), Localiz::G("chat_replicas_limit_exceeded", {2}));
    EXPECT_EQ(Received("SendChapter"), 0);
}

TEST_F(ChatEditorTest, PicturesComeFromTheGalleryCroppedAndTakeNamesThatAreNeverReused) {
    Open(NewChapter());
    Say("look");
    for (int i = 0; i < 3; ++i) {
        // The save, the pick and the new line take many frames, so each picture is left to finish
        // before the next is asked for.
        editor().AddImage();
        settle();
    }
    EXPECT_EQ(Shown(), (Lines{"look", "image_0", "image_1", "image_2"}));
    auto picture = StoryContainer::Main->ChapterImage("image_0");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->nativeSize().x, 1120);
    EXPECT_EQ(picture->nativeSize().y, 1600);
    EXPECT_EQ(Received("SendChapter"), 3) << "each picture is preceded by a save";

    // Position 2 holds image_1, as "look" is at 0. Its number is not given out again: the next
    // picture is image_3, although only two are left.
    Select(2);
    EXPECT_TRUE(editor().EditMenu()->imageEdit->activeSelf());
    EXPECT_FALSE(editor().EditMenu()->textEdit->activeSelf());
    editor().RemoveSelectedReplica();
    step(2);
    Select(0);
    editor().AddImageAbove();
    settle();
    EXPECT_EQ(Shown(), (Lines{"image_3", "look", "image_0", "image_2"}));
    EXPECT_EQ(Stored(), Shown());
    EXPECT_EQ(BubbleIndices(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(edited().nextImagesNumber, 4);
    // Since the old picture is still held under its name, a new one called image_1 would meet it
    // there. That is why nextImagesNumber only goes up.
    EXPECT_TRUE(StoryContainer::Main->ChapterImage("image_1")) << "a deleted picture stays cached";
    Select(3);
    editor().AddImageBelow();
    settle();
    EXPECT_EQ(Shown(), (Lines{"image_3", "look", "image_0", "image_2", "image_4"}));
    // A picture line leaves its text empty, so the names compared above come from the picture's
    // own field.
    for (auto& r : edited().replicas)
        if (r.type == "image") EXPECT_EQ(r.text, "");
}

TEST_F(ChatEditorTest, APictureIsReplacedOnlyWhenThePanelSaves) {
    Open(NewChapter());
    editor().AddImage();
    settle();
    // Kept so that later checks can tell by pointer whether the cached picture is still the same
    // one.
    auto original = StoryContainer::Main->ChapterImage("image_0");
    ASSERT_TRUE(original);

    WritePhoto(800, 800, {20, 160, 40});
    // Cancelling goes first because both rounds expect the original picture in the panel when it
    // opens; saving first would have replaced it.
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "cancelled");
        Select(0);
        editor().OpenImageEditor();
        step();
        EXPECT_EQ(editor().imageEditor->text(), original) << "the panel shows the line's picture";
        // The pick fills only the panel. The cache under image_0 changes on Save, so Cancel has
        // nothing to undo.
        editor().imageEditor->OpenExplorer();
        settle();
        auto picked = editor().imageEditor->text();
        ASSERT_TRUE(picked);
        EXPECT_NE(picked, original);
        EXPECT_EQ(picked->nativeSize().x, 1120);
        if (save)
            editor().imageEditor->Save();
        else
            editor().imageEditor->Cancel();
        step(2);
        EXPECT_FALSE(editor().imageEditor->object().activeSelf());
        EXPECT_EQ(StoryContainer::Main->ChapterImage("image_0"), save ? picked : original);
        EXPECT_EQ(Stored(), (Lines{"image_0"})) << "the line keeps its name";
        if (save) {
            // A picture line is drawn by one of two views, each with an image of its own, so the
            // second is tried when the first is absent.
            auto* view = editor().ScrollView()->replicasViewList[0]->object().getComponent<ImageReplicaView>();
            auto* shown = view ? view->image.get() : nullptr;
            if (!shown)
                if (auto* n = editor().ScrollView()->replicasViewList[0]->object().getComponent<NorrationImageView>())
                    shown = n->image.get();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->sprite(), picked) << "the line shows the new picture";
        }
    }
}

TEST_F(ChatEditorTest, TheSpeakerIsTheHeroSelectedInTheStrip) {
    Open(NewChapter());
    Say("narrated");
    editor().CharacterList()->Select(1);
    Say("Ada speaks");
    EXPECT_EQ(edited().replicas[0].author, 0);
    EXPECT_EQ(edited().replicas[1].author, 1);
    EXPECT_TRUE(editor().CharacterList()->mainChar->IsSelected());
    EXPECT_FALSE(editor().CharacterList()->narrationChar->IsSelected());

    // Editing selects the line's speaker; saving re-authors it to whoever is selected then.
    Select(0);
    editor().OpenReplicaEditor();
    step();
    EXPECT_EQ(editor().CharacterList()->SelectedCharecter().id, 0);
    // The text is left as it was, so the speaker is the only thing this save changes.
    editor().CharacterList()->Select(1);
    editor().replicaEditor->Save();
    step(2);
    EXPECT_EQ(edited().replicas[0].author, 1);
    // Looked up after the save, since a pointer taken earlier might belong to a view that has been
    // replaced.
    auto* view = editor().ScrollView()->replicasViewList[0]->object().getComponent<TextReplicaView>();
    ASSERT_NE(view, nullptr) << "Ada's line is drawn as the main hero's";
    EXPECT_EQ(view->authorName->text(), "Ada");
}

TEST_F(ChatEditorTest, TheBigInputCountsLettersAndSendsOnlyText) {
    Open(NewChapter());
    editor().OpenInputWindow();
    step();
    BigInput& input = *editor().bigInput;
    EXPECT_EQ(input.countText->text(), "0/300");
    EXPECT_FALSE(input.sendButton->interactable());
    // "é" is one character but two bytes in UTF-8, so the text is 300 characters and 301 bytes. A
    // count of bytes would go over the limit.
    Type(input.input.get(), std::string(299, 'a') + "é");
    EXPECT_EQ(input.countText->text(), "300/300");
    EXPECT_TRUE(input.sendButton->interactable());
    EXPECT_EQ(input.sendImage->color(), input.activeColor);
    Type(input.input.get(), input.InputText() + "b");
    EXPECT_EQ(input.countText->text(), "300/300") << "the 301st character is not taken";
    Type(input.input.get(), "");
    EXPECT_FALSE(input.sendButton->interactable());
    EXPECT_EQ(input.sendImage->color(), input.defaultColor);
    EXPECT_EQ(input.countText->color(), input.defaultColor);
}

TEST_F(ChatEditorTest, ABubbleThatWasDraggedDoesNotSelectItsLine) {
    Open(NewChapter());
    Say("one");
    auto& view = *editor().ScrollView()->replicasViewList[0];
    auto* click = view.object().getComponentInChildren<OnClickNotDrug>(true);
    ASSERT_NE(click, nullptr);
    // A click event still arrives after a drag, and the component has to swallow it, or scrolling
    // by a bubble would open the menu.
    click->onPointer(engine::PointerEventKind::Down, {});
    click->onPointer(engine::PointerEventKind::BeginDrag, {});
    click->onPointer(engine::PointerEventKind::Click, {});
    step();
    EXPECT_FALSE(editor().EditMenu()->object().activeSelf());
    // A new press must forget the earlier drag; otherwise this plain tap would be ignored too.
    click->onPointer(engine::PointerEventKind::Down, {});
    click->onPointer(engine::PointerEventKind::Click, {});
    step();
    EXPECT_TRUE(editor().EditMenu()->object().activeSelf());
    auto* bubble = view.object().getComponentInChildren<BubbleOnClick>(true);
    EXPECT_TRUE(bubble->selectedBorder->activeSelf());
    editor().CloseEditMenu();
    // Checked without a step: the border goes within the CloseEditMenu call.
    EXPECT_FALSE(bubble->selectedBorder->activeSelf());
}

} // namespace
} // namespace chat_ui_test
