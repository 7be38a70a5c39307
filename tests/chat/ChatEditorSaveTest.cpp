// Saving in the chapter editor: a chapter being written is sent whole, a released one as
// the list of its changes, one in moderation not at all; a save the backend does not take
// keeps the author's lines in the editor, and so does reopening a chapter left mid-edit.
#include "ChatEditorFixture.h"

#include "chat/LoadingView.h"

namespace chat_ui_test {
namespace {

using Replica = StoryModel::ChapterData::Replica;
using nlohmann::json;

Replica Line(int id, std::string text) {
    Replica r;
    r.id = id;
    r.author = 1;
    r.type = "text";
    r.text = std::move(text);
    return r;
}

TEST(ChapterChanges, EveryIdUpToTheNextOneIsListedOnceByWhereItIs) {
    StoryModel::ChapterData server, edited;
    server.replicas = {Line(0, "a"), Line(1, "b"), Line(3, "d")};
    edited.replicas = {Line(4, "e"), Line(0, "A"), Line(3, "d")};
    edited.nextReplicaId = 6; // 2 was deleted before release, 5 after it was added
    const auto changes = ConstuctorController::BuildChanges(server, edited);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& c : changes)
        got.emplace_back(c.action, std::to_string(c.replica.id) + c.replica.text);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"changes", "0A"}, {"delete", "1b"}, {"changes", "3d"}, {"new", "4e"}}));
}

class ChatEditorSave : public ChatEditorTest {
  protected:
    bool Leave() {
        editor().OnSave();
        return pump([&] { return ConstuctorController::Current() == nullptr; });
    }
};

TEST_F(ChatEditorSave, AChapterBeingWrittenIsSentWholeWithItsPicturesAndTheEditorLeaves) {
    const int number = NewChapter();
    Open(number);
    editor().CharacterList()->Select(1);
    Say("first");
    editor().AddImage();
    settle();
    Say("second");
    ASSERT_TRUE(Leave());
    // The author's stories open in its place and take the spinner down once their tiles are in.
    EXPECT_TRUE(pump([] { return !LoadingView::Instance()->IsShown(); }));
    const json stored = StoredChapter(number);
    ASSERT_TRUE(stored.is_object());
    ASSERT_EQ(stored["replicas"].size(), 3u);
    EXPECT_EQ(stored["replicas"][0]["text"], "first");
    EXPECT_EQ(stored["replicas"][0]["author"], 1);
    EXPECT_EQ(stored["replicas"][1]["type"], "image");
    EXPECT_EQ(stored["replicas"][1]["imageName"], "image_0");
    EXPECT_EQ(stored["nextReplicaId"], 3);
    EXPECT_EQ(stored["nextImagesNumber"], 1);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(server.workDir()) / "Data/Stories/1/Chapters" /
                                        std::to_string(number) / "Images/image_0.jpg"));
    EXPECT_EQ(Received("SaveChanges"), 0);
}

TEST_F(ChatEditorSave, AReleasedChapterSendsTheListOfItsChanges) {
    // Chapter 1 of the sample story is released: lines 0 to 4.
    Open(1);
    ASSERT_EQ(edited().nextReplicaId, 5);
    Select(1);
    editor().RemoveSelectedReplica();
    step(2);
    Say("a new last line");
    ASSERT_TRUE(Leave());
    const json record = server.withApi([](backend::ChatApi& api) { return api.SavedChanges(); });
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0]["story_id"], 1);
    EXPECT_EQ(record[0]["chapter_number"], 1);
    std::vector<std::string> got;
    for (const auto& c : record[0]["changes"])
        got.push_back(c["action"].get<std::string>() + " " + std::to_string(c["replica"]["id"].get<int>()));
    EXPECT_EQ(got, (std::vector<std::string>{"changes 0", "delete 1", "changes 2", "changes 3", "changes 4", "new 5"}));
    EXPECT_EQ(record[0]["changes"][1]["replica"]["text"], "I'm here. The storm took the power.")
        << "a deletion carries the server's line";
    EXPECT_EQ(record[0]["changes"][5]["replica"]["text"], "a new last line");
    EXPECT_EQ(Received("SendChapter"), 0);
    const json stored = StoredChapter(1);
    ASSERT_EQ(stored["replicas"].size(), 5u);
    EXPECT_EQ(stored["replicas"][4]["text"], "a new last line");
}

TEST_F(ChatEditorSave, AChapterInModerationSendsNothingAndStillLeaves) {
    server.withApi([](backend::ChatApi& api) { return api.SetChapterStatus(1, 2, "in_moderation"); });
    Open(2);
    Say("late words");
    ASSERT_TRUE(Leave());
    EXPECT_EQ(Received("SendChapter") + Received("SaveChanges"), 0);
}

TEST_F(ChatEditorSave, ASaveTheBackendRefusesKeepsTheChapterInTheEditor) {
    const int number = NewChapter();
    Open(number);
    Say("keep me");
    Say("and me");
    // The backend takes the chapter only from its author.
    social->Data->userData.id = 1002;
    editor().OnSave();
    settle();
    ASSERT_NE(ConstuctorController::Current(), nullptr) << "the editor stays";
    EXPECT_EQ(Toasted(), Localiz::G("chat_save_failed"));
    EXPECT_FALSE(LoadingView::Instance()->IsShown());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"keep me", "and me"}));
    EXPECT_TRUE(StoredChapter(number)["replicas"].empty());

    social->Data->userData.id = kAuthor;
    ASSERT_TRUE(Leave()) << "the next save goes through";
    EXPECT_EQ(StoredChapter(number)["replicas"].size(), 2u);
}

TEST_F(ChatEditorSave, ReopeningAChapterLeftMidEditKeepsTheUnsavedLines) {
    const int number = NewChapter();
    Open(number);
    Say("not saved yet");
    mode->setActive(false); // the mode closed with the editor in it
    step();
    mode->setActive(true);
    Open(number);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"not saved yet"}));
    EXPECT_EQ(Stored(), Shown());

    // Another chapter is shown anew.
    Open(1);
    EXPECT_EQ(Shown().size(), 5u);
    EXPECT_EQ(Stored(), Shown());
}

} // namespace
} // namespace chat_ui_test
