// The chat side of the stand-in: the token check on every op, ownership, uploads written
// into the served tree, and the open_token maker it shares with the game.
#include "accounts/Token.h"
#include "tools/backend/ChatApi.h"

#include "../../support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

using nlohmann::json;

TEST(ChatToken, ProvesItsIdOnly) {
    Token token;
    struct Case {
        int id;
        size_t length;
    };
    for (const Case c : {Case{0, 9}, Case{7, 9}, Case{12345678, 9}, Case{123456789, 10}, Case{-1, 10}}) {
        const std::string proof = token.GenerateSecretToken(c.id);
        EXPECT_EQ(proof.size(), c.length) << c.id;
        EXPECT_TRUE(proof[0] >= '0' && proof[0] <= '9') << proof;
        EXPECT_TRUE(Token::Check(c.id, proof)) << c.id;
        EXPECT_FALSE(Token::Check(c.id + 1, proof)) << c.id;
        std::string tampered = proof;
        tampered.back() = tampered.back() == 'a' ? 'b' : 'a';
        EXPECT_FALSE(Token::Check(c.id, tampered)) << proof;
    }
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i)
        seen.insert(token.GenerateSecretToken(42));
    EXPECT_GT(seen.size(), 1u); // a random part
    EXPECT_FALSE(Token::Check(42, ""));
}

class ChatBackend : public ::testing::Test {
  protected:
    TempDir dir;
    backend::ChatApi api{dir.path(), json{{"stories", json::array()}, {"authors", json::array()}}};

    json Call(const std::string& op, json args, int id, const std::string& secret = "s") {
        Token token;
        return api.Handle({{"op", op},
                           {"seq", 1},
                           {"auth",
                            {{"id", id},
                             {"sub_id", -1},
                             {"open_token", token.GenerateSecretToken(id)},
                             {"secret_token", secret}}},
                           {"args", std::move(args)}});
    }
    int BecomeAuthor(int id = -1) {
        auto reply =
            Call("BecomeAuthor", {{"profile", {{"id", 5}, {"first_name", "A"}, {"last_name", "B"}}}}, id);
        EXPECT_TRUE(reply["ok"].get<bool>());
        return reply["result"].get<int>();
    }
};

TEST_F(ChatBackend, EveryOpChecksTheOpenTokenAgainstTheId) {
    Token token;
    const std::string forOther = token.GenerateSecretToken(8);
    const json bad[] = {
        {{"op", "GetGenres"}, {"auth", {{"id", 7}, {"open_token", forOther}}}},
        {{"op", "GetGenres"}, {"auth", {{"id", 7}}}},
        {{"op", "GetGenres"}},
        {{"op", "Connect"}, {"auth", {{"id", "7"}, {"open_token", token.GenerateSecretToken(7)}}}},
        json("not an object"),
    };
    for (const json& envelope : bad)
        EXPECT_FALSE(api.Handle(envelope)["ok"].get<bool>()) << envelope.dump();
    EXPECT_TRUE(Call("GetGenres", json::object(), 7)["ok"].get<bool>());
}

TEST_F(ChatBackend, OnlyTheAuthorWithItsSecretChangesAStory) {
    const int author = BecomeAuthor();
    auto created = Call("CreateStory", {{"genre_id", 1}, {"name", "Mine"}}, author);
    ASSERT_TRUE(created["ok"].get<bool>());
    const int story = created["result"].get<int>();
    EXPECT_TRUE(Call("CreateStory", {{"name", "x"}}, 999)["ok"] == false); // not an author

    struct Case {
        int id;
        std::string secret;
        bool allowed;
    };
    for (const Case& c :
         {Case{author + 1, "s", false}, Case{author, "wrong", false}, Case{author, "s", true}}) {
        auto reply = Call("CreateChapter", {{"story_id", story}}, c.id, c.secret);
        EXPECT_EQ(reply["ok"].get<bool>(), c.allowed) << c.id << " " << c.secret;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Data/Stories" / std::to_string(story) /
                                        "Chapters/2/chapter.json"));
}

TEST_F(ChatBackend, UploadsLandInTheServedTreeUnderPlainNamesOnly) {
    const int author = BecomeAuthor();
    const int story = Call("CreateStory", {{"name", "Pics"}}, author)["result"].get<int>();
    const std::string base64 = "aGVsbG8="; // "hello"
    json images = json::array({{{"name", "image_0"}, {"base64", base64}},
                               {{"name", "../../escape"}, {"base64", base64}},
                               {{"name", "a/b"}, {"base64", base64}}});
    auto reply = Call("SendChapter",
                      {{"data", {{"id", story}, {"name", "Pics"}}},
                       {"chapter", {{"replicas", json::array()}}},
                       {"chapter_number", 1},
                       {"chapter_images", images},
                       {"hero_images", json::array({{{"name", "hero_1"}, {"base64", base64}}})}},
                      author);
    ASSERT_TRUE(reply["ok"].get<bool>());
    const auto storyDir = dir.path() / "Data/Stories" / std::to_string(story);
    std::ifstream picture(storyDir / "Chapters/1/Images/image_0.jpg");
    std::string bytes((std::istreambuf_iterator<char>(picture)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "hello");
    EXPECT_TRUE(std::filesystem::exists(storyDir / "Heroes/hero_1.jpg"));
    EXPECT_FALSE(std::filesystem::exists(storyDir / "Chapters/escape.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Data/Stories/escape.jpg"));
}

TEST_F(ChatBackend, ModerationMovesRowsAndWritesRemarks) {
    const int author = BecomeAuthor();
    const int story = Call("CreateStory", {{"name", "Mod"}}, author)["result"].get<int>();
    ASSERT_TRUE(
        Call("ReleaseChapter", {{"story_id", story}, {"chapter_number", 1}}, author)["ok"].get<bool>());
    auto rows = Call("GetChaptersTableData", {{"story_id", story}, {"released", false}}, author)["result"];
    EXPECT_EQ(rows[0]["status"], "in_moderation"); // the story row follows its first chapter
    EXPECT_EQ(rows[1]["status"], "in_moderation");
    EXPECT_FALSE(
        Call("ReleaseChapter", {{"story_id", story}, {"chapter_number", 0}}, author)["ok"].get<bool>());

    ASSERT_TRUE(api.SetChapterStatus(story, 1, "rework", {{0, "Too short"}}));
    rows = Call("GetChaptersTableData", {{"story_id", story}, {"released", true}}, author)["result"];
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Data/Stories" / std::to_string(story) /
                                        "Chapters/1/moderation_feedback.json"));
    api.SetChapterStatus(story, 1, "released");
    rows = Call("GetChaptersTableData", {{"story_id", story}, {"released", true}}, author)["result"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["chapter_number"], 1);
}

} // namespace
