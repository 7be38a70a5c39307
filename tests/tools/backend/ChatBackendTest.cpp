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

// A proof made for an id must pass Check for that id and fail for the next one. Check is static,
// so it needs nothing from the Token object that made the proof.
TEST(ChatToken, ProvesItsIdOnly) {
    Token token;
    struct Case {
        int id;
        size_t length;
    };
    // The sampled ids of one to eight digits all give 9 characters, the nine-digit one gives 10,
    // and so does -1, the id of an unregistered player.
    for (const Case c : {Case{0, 9}, Case{7, 9}, Case{12345678, 9}, Case{123456789, 10}, Case{-1, 10}}) {
        const std::string proof = token.GenerateSecretToken(c.id);
        EXPECT_EQ(proof.size(), c.length) << c.id;
        EXPECT_TRUE(proof[0] >= '0' && proof[0] <= '9') << proof;
        EXPECT_TRUE(Token::Check(c.id, proof)) << c.id;
        EXPECT_FALSE(Token::Check(c.id + 1, proof)) << c.id;
        std::string tampered = proof;
        // A final 'a' becomes 'b' and anything else becomes 'a', so the altered proof is sure to
        // differ from the real one.
        tampered.back() = tampered.back() == 'a' ? 'b' : 'a';
        EXPECT_FALSE(Token::Check(c.id, tampered)) << proof;
    }
    std::set<std::string> seen;
    // The set drops duplicates, so more than one entry after 40 rounds means the proof for one id
    // varies between calls.
    for (int i = 0; i < 40; ++i)
        seen.insert(token.GenerateSecretToken(42));
    EXPECT_GT(seen.size(), 1u); // a random part
    EXPECT_FALSE(Token::Check(42, ""));
}

class ChatBackend : public ::testing::Test {
  protected:
    // The folder must be declared before api: members are built in this order and api takes its
    // path. They are destroyed in reverse, so the folder outlives api.
    TempDir dir;
    backend::ChatApi api{dir.path(), json{{"stories", json::array()}, {"authors", json::array()}}};

    // The default id of -1 stands for a player who has not registered.
    struct Writer {
        int id = -1;
        std::string secret;
    };

    // Wraps an op in a full envelope with a fresh, valid open_token for the given id. A refusal
    // seen through this helper therefore comes from the secret, the ownership or the arguments,
    // not from the proof of the id. Tests of the proof itself build their envelopes by hand.
    json Call(const std::string& op, json args, int id, const std::string& secret) {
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
    json Call(const std::string& op, json args, const Writer& w) {
        return Call(op, std::move(args), w.id, w.secret);
    }
    // Registration is open to an unregistered player (id -1); whatever secret it sends, the
    // stand-in issues its own.
    Writer BecomeAuthor(const std::string& sent = "chosen") {
        // The profile carries an id of 5, but the writer is built from the user_id in the reply,
        // which is the one later calls must use.
        auto reply = Call("BecomeAuthor", {{"profile", {{"id", 5}, {"first_name", "A"}, {"last_name", "B"}}}},
                          -1, sent);
        EXPECT_TRUE(reply["ok"].get<bool>());
        Writer w{reply["result"]["user_id"].get<int>(), reply["result"]["secret_token"].get<std::string>()};
        EXPECT_NE(w.secret, sent);
        EXPECT_GE(w.secret.size(), 32u);
        return w;
    }
};

// The bad envelopes go straight to Handle, since Call would always add a valid proof.
TEST_F(ChatBackend, EveryOpChecksTheOpenTokenAgainstTheId) {
    Token token;
    const std::string forOther = token.GenerateSecretToken(8);
    // In order: a proof made for id 8 sent with id 7, no proof, no auth at all, an id sent as text
    // although its proof is valid, and an envelope that is not an object. Each must come back as a
    // reply with ok false, not as an exception.
    const json bad[] = {
        {{"op", "GetGenres"}, {"auth", {{"id", 7}, {"open_token", forOther}}}},
        {{"op", "GetGenres"}, {"auth", {{"id", 7}}}},
        {{"op", "GetGenres"}},
        {{"op", "Connect"}, {"auth", {{"id", "7"}, {"open_token", token.GenerateSecretToken(7)}}}},
        json("not an object"),
    };
    for (const json& envelope : bad)
        EXPECT_FALSE(api.Handle(envelope)["ok"].get<bool>()) << envelope.dump();
    // The same op passes with a valid proof and an empty secret, so reading the genres needs no
    // registration.
    EXPECT_TRUE(Call("GetGenres", json::object(), 7, "")["ok"].get<bool>());
}

TEST_F(ChatBackend, OnlyTheAuthorWithItsSecretChangesAStory) {
    const Writer author = BecomeAuthor();
    const Writer other = BecomeAuthor();
    EXPECT_NE(author.secret, other.secret);
    auto created = Call("CreateStory", {{"genre_id", 1}, {"name", "Mine"}}, author);
    ASSERT_TRUE(created["ok"].get<bool>());
    const int story = created["result"].get<int>();

    struct Case {
        Writer caller;
        bool allowed;
    };
    // The first caller is a registered writer with a valid secret who does not own the story; the
    // second claims the owner's id with that other writer's secret. Only the matching pair of
    // owner id and secret may add a chapter.
    for (const Case& c : {Case{other, false}, Case{{author.id, other.secret}, false}, Case{author, true}}) {
        auto reply = Call("CreateChapter", {{"story_id", story}}, c.caller);
        EXPECT_EQ(reply["ok"].get<bool>(), c.allowed) << c.caller.id << " " << c.caller.secret;
    }
    // The new chapter is number 2 because creating a story already gives it chapter 1.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Data/Stories" / std::to_string(story) /
                                        "Chapters/2/chapter.json"));
}

// Runs each writing op first as six callers who must be refused, then once as the real author. The
// author's success shows that the arguments were good, so the refusals before it can be put down
// to the credentials.
TEST_F(ChatBackend, EveryWriteNeedsTheWritersOwnSecret) {
    const Writer author = BecomeAuthor();
    const Writer stranger = BecomeAuthor();
    const int story = Call("CreateStory", {{"name", "Mine"}}, author)["result"].get<int>();
    // DeleteStory gets a story of its own, so that the row of the main story is still there for
    // the checks at the end.
    const int spare = Call("CreateStory", {{"name", "Spare"}}, author)["result"].get<int>();
    // This adds chapter 2, which DeleteChapter removes later in the list.
    ASSERT_TRUE(Call("CreateChapter", {{"story_id", story}}, author)["ok"].get<bool>());
    const int comment =
        Call("AddComment", {{"story_id", story}, {"text", "hi"}}, author)["result"]["id"].get<int>();
    const json data = {{"id", story}, {"name", "Mine"}};
    // The order matters because the author's calls take effect as the list runs. The comment must
    // exist until the reply, like and report ops have used it, so DeleteComment comes after them,
    // and chapter 1 is released before it is pushed back. A new op that needs the comment belongs
    // above DeleteComment.
    const std::pair<const char*, json> writes[] = {
        {"UpdateAuthorDescription", {{"description", "d"}, {"socialRef", ""}}},
        {"Subscribe", {{"author_id", stranger.id}}},
        {"Unsubscribe", {{"author_id", stranger.id}}},
        {"ToggleStoryLike", {{"story_id", story}}},
        {"StoryAddView", {{"story_id", story}}},
        {"AddComment", {{"story_id", story}, {"text", "more"}}},
        {"AddSubComment", {{"comment_id", comment}, {"text", "reply"}}},
        {"ToggleCommentLike", {{"comment_id", comment}}},
        {"SendCommentReport", {{"comment_id", comment}}},
        {"SendStoryReport", {{"story_id", story}, {"text", "bad"}}},
        {"CreateStory", {{"name", "Another"}}},
        {"CreateChapter", {{"story_id", story}}},
        {"CheckChapter", {{"story_id", story}, {"chapter_number", 1}}},
        {"ReleaseChapter", {{"story_id", story}, {"chapter_number", 1}}},
        {"PushBackChapter", {{"story_id", story}, {"chapter_number", 1}}},
        {"SendStory", {{"data", data}}},
        {"ReleaseStory", {{"data", data}}},
        {"SendChapter", {{"data", data}, {"chapter", {{"replicas", json::array()}}}, {"chapter_number", 1}}},
        {"SaveChanges", {{"story_id", story}, {"chapter_number", 1}, {"changes", json::array()}}},
        {"DeleteChapter", {{"story_id", story}, {"chapter_number", 2}}},
        {"DeleteComment", {{"comment_id", comment}}},
        {"DeleteStory", {{"story_id", spare}}},
    };
    // Half of these callers use the author's real id, so a check of the id alone would let them
    // in. The secret with an added "0" shows that the whole string is compared and not just its
    // beginning.
    const Writer refused[] = {
        {-1, author.secret},          // the unregistered id
        {-1, ""},                     //   with no secret at all
        {author.id, ""},              // the empty secret
        {author.id, stranger.secret}, // another writer's secret
        {author.id, author.secret + "0"},
        {987654, author.secret}, // an id nobody registered
    };
    for (const auto& [op, args] : writes) {
        for (const Writer& w : refused)
            EXPECT_FALSE(Call(op, args, w)["ok"].get<bool>())
                << op << " as " << w.id << " '" << w.secret << "'";
        EXPECT_TRUE(Call(op, args, author)["ok"].get<bool>()) << op;
    }
    // The writes of the refused callers left no trace.
    EXPECT_EQ(api.Reports().size(), 2u);
    // The two reports counted above are the author's own, one for the comment and one for the
    // story. The like is a toggle, so its list is a sharp check: had the three refused calls with
    // the author's id gone through, the author's own call would have been the fourth toggle and
    // left the list empty.
    for (const auto& row : api.Db()["stories"])
        if (row["id"] == story) {
            EXPECT_EQ(row["likes"], json::array({author.id}));
            // A single entry means that no refused caller was recorded as a viewer.
            EXPECT_EQ(row["viewers"], json::array({author.id}));
        }
}

TEST_F(ChatBackend, SeededAuthorsHaveSecretsNobodyKnows) {
    // Author 1001 is seeded without a secret and owns story 1, while 1002 brings one along. This
    // needs its own ChatApi, as the fixture's starts with no authors.
    backend::ChatApi seeded{
        dir.path(),
        json{{"authors", json::array({{{"user_id", 1001}, {"name", "Mira"}},
                                      {{"user_id", 1002}, {"name", "Oren"}, {"secret_token", "seeded"}}})},
             {"stories", json::array({{{"id", 1}, {"author_id", 1001}}})}}};
    // The fixture's Call always talks to its own api, so this builds the envelope for the seeded
    // one and returns just the ok flag.
    auto call = [&](int id, const std::string& secret) {
        Token token;
        return seeded
            .Handle({{"op", "CreateChapter"},
                     {"auth",
                      {{"id", id}, {"open_token", token.GenerateSecretToken(id)}, {"secret_token", secret}}},
                     {"args", {{"story_id", 1}}}})["ok"]
            .get<bool>();
    };
    // A missing secret must not count as an empty one, or anyone could write as a seeded author by
    // sending "".
    EXPECT_FALSE(call(1001, ""));
    EXPECT_FALSE(call(1001, "seeded"));
    // Setting a secret makes the same call succeed, which shows that the two refusals were about
    // the secret and not about the story or the arguments.
    seeded.SetSecret(1001, "known");
    EXPECT_TRUE(call(1001, "known"));
    // The secret is never part of an author's row.
    Token token;
    // Author 1002 is the one to ask for, since its seed row did contain a secret_token. The caller
    // is unregistered and sends no secret.
    auto author = seeded.Handle({{"op", "GetAuthor"},
                                 {"auth", {{"id", -1}, {"open_token", token.GenerateSecretToken(-1)}}},
                                 {"args", {{"author_id", 1002}}}});
    EXPECT_FALSE(author["result"]["author"].contains("secret_token")) << author.dump();
}

TEST_F(ChatBackend, UploadsLandInTheServedTreeUnderPlainNamesOnly) {
    const Writer author = BecomeAuthor();
    const int story = Call("CreateStory", {{"name", "Pics"}}, author)["result"].get<int>();
    const std::string base64 = "aGVsbG8="; // "hello"
    // Only the first name is plain; the other two contain slashes. They do not fail the whole op,
    // as the reply is still expected to be ok.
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
    // Names arrive without an extension and the stored file ends in .jpg. Chapter pictures go
    // below their chapter, hero pictures into a folder shared by the whole story.
    std::ifstream picture(storyDir / "Chapters/1/Images/image_0.jpg");
    std::string bytes((std::istreambuf_iterator<char>(picture)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "hello");
    EXPECT_TRUE(std::filesystem::exists(storyDir / "Heroes/hero_1.jpg"));
    // These are the places "../../escape" would reach. From Chapters/1/Images two steps up is
    // Chapters, and from Heroes two steps up is Data/Stories.
    EXPECT_FALSE(std::filesystem::exists(storyDir / "Chapters/escape.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Data/Stories/escape.jpg"));
}

TEST_F(ChatBackend, ModerationMovesRowsAndWritesRemarks) {
    const Writer author = BecomeAuthor();
    const int story = Call("CreateStory", {{"name", "Mod"}}, author)["result"].get<int>();
    // In the default mode a release only queues the chapter: it waits in moderation until
    // SetChapterStatus decides.
    ASSERT_TRUE(
        Call("ReleaseChapter", {{"story_id", story}, {"chapter_number", 1}}, author)["ok"].get<bool>());
    // Row 0 is the story itself and row 1 its first chapter. Both count as not released while they
    // wait.
    auto rows = Call("GetChaptersTableData", {{"story_id", story}, {"released", false}}, author)["result"];
    EXPECT_EQ(rows[0]["status"], "in_moderation"); // the story row follows its first chapter
    EXPECT_EQ(rows[1]["status"], "in_moderation");
    // Number 0 is the story's own row, which an author cannot release directly.
    EXPECT_FALSE(
        Call("ReleaseChapter", {{"story_id", story}, {"chapter_number", 0}}, author)["ok"].get<bool>());

    // A remark is a pair of a number and a text. Sending the chapter back keeps it out of the
    // released rows and writes the remarks to a file beside the chapter.
    ASSERT_TRUE(api.SetChapterStatus(story, 1, "rework", {{0, "Too short"}}));
    rows = Call("GetChaptersTableData", {{"story_id", story}, {"released", true}}, author)["result"];
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Data/Stories" / std::to_string(story) /
                                        "Chapters/1/moderation_feedback.json"));
    // The remarks argument may be left out. Afterwards the released rows hold exactly one entry,
    // chapter 1.
    api.SetChapterStatus(story, 1, "released");
    rows = Call("GetChaptersTableData", {{"story_id", story}, {"released", true}}, author)["result"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["chapter_number"], 1);
}

TEST_F(ChatBackend, ToldModeratorsDecideEverySentChapterAndPairRemarksWithTextLines) {
    // AddAuthor registers a writer directly with a secret chosen here, so no BecomeAuthor call is
    // needed.
    const Writer author{api.AddAuthor("Ada", "s3cret"), "s3cret"};
    const int story = Call("CreateStory", {{"name", "Told"}}, author)["result"].get<int>();
    // The ids skip from 0 to 3 on purpose, so that a line's id differs from its position: "Hi" has
    // id 3 but index 1.
    json lines = json::array({{{"id", 0}, {"author", 1}, {"type", "image"}, {"imageName", "image_0"}},
                              {{"id", 3}, {"author", 1}, {"type", "text"}, {"text", "Hi"}},
                              {{"id", 4}, {"author", 0}, {"type", "text"}, {"text", "Rain."}},
                              {{"id", 5}, {"author", 1}, {"type", "text"}, {"text", "Bye"}}});
    ASSERT_TRUE(Call("SendChapter",
                     {{"data", {{"id", story}}}, {"chapter", {{"replicas", lines}}}, {"chapter_number", 1}},
                     author)["ok"]
                    .get<bool>());
    // The image line is passed over and the third text line is beyond the limit of two, which
    // leaves ids 3 and 4. Positions in the array would have given 1 and 2.
    const auto remarks = api.SampleRemarks(story, 1);
    ASSERT_EQ(remarks.size(), 2u) << "the first two text lines";
    EXPECT_EQ(remarks[0].first, 3);
    EXPECT_EQ(remarks[1].first, 4);
    EXPECT_EQ(api.SampleRemarks(story, 0).size(), 1u) << "one on the story itself";
    EXPECT_TRUE(api.SampleRemarks(story, 7).empty()) << "no such chapter";

    // Looks the status up in the stored rows instead of asking through an op. An empty string
    // means there is no such row, so a missing chapter fails the comparison instead of throwing.
    auto statusOf = [&](int number) {
        for (const auto& row : api.Db()["chapters"])
            if (row["story_id"] == story && row["chapter_number"] == number)
                return row["status"].get<std::string>();
        return std::string();
    };
    // With a moderation mode set, ReleaseChapter is decided at once and no SetChapterStatus call
    // is needed. The mode is "release", while the status it leads to is "released".
    api.SetModeration("rework");
    Call("ReleaseChapter", {{"story_id", story}, {"chapter_number", 1}}, author);
    EXPECT_EQ(statusOf(1), "rework");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Data/Stories" / std::to_string(story) /
                                        "Chapters/1/moderation_feedback.json"));
    api.SetModeration("release");
    // The same chapter can be sent again after rework, and this time the decision carries over to
    // row 0, the story.
    Call("ReleaseChapter", {{"story_id", story}, {"chapter_number", 1}}, author);
    EXPECT_EQ(statusOf(1), "released");
    EXPECT_EQ(statusOf(0), "released") << "its story is published with it";
    // The story list confirms the result from a reader's side: searching by name now finds the
    // published story.
    auto list = Call("GetStoryList", {{"limit", 10}, {"offset", 0}, {"text", "Told"}}, author)["result"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["id"], story);
}

} // namespace

namespace {

// Carries the state of one ChatApi over to a second one. Both use the same folder, but the second
// is created with empty data and receives the rows and secrets through Restore.
TEST(ChatBackendState, ALaterRunKnowsTheRowsAndTheIssuedSecrets) {
    TempDir dir;
    backend::ChatApi first{dir.path(), json::object()};
    Token token;
    // The api is a parameter here, so that the same credentials can be tried on both instances.
    auto call = [&](backend::ChatApi& api, const std::string& op, json args, int id,
                    const std::string& secret) {
        return api.Handle(
            {{"op", op},
             {"auth", {{"id", id}, {"open_token", token.GenerateSecretToken(id)}, {"secret_token", secret}}},
             {"args", std::move(args)}});
    };
    auto reg = call(first, "BecomeAuthor", {{"profile", {{"first_name", "A"}}}}, -1, "");
    const int id = reg["result"]["user_id"].get<int>();
    const std::string secret = reg["result"]["secret_token"].get<std::string>();
    const int story = call(first, "CreateStory", {{"name", "Kept"}}, id, secret)["result"].get<int>();
    // Changes answers from the op's name alone, without an instance: true for the two ops that add
    // rows, false for a plain read.
    EXPECT_TRUE(backend::ChatApi::Changes("CreateStory"));
    EXPECT_TRUE(backend::ChatApi::Changes("BecomeAuthor"));
    EXPECT_FALSE(backend::ChatApi::Changes("GetComments"));

    backend::ChatApi later{dir.path(), json::object()};
    later.Restore(first.State());
    // Success needs both halves of the state, the story row with its owner and the author's issued
    // secret. The wrong guess after it shows that the secret is still checked after a restore.
    EXPECT_TRUE(call(later, "CreateChapter", {{"story_id", story}}, id, secret)["ok"].get<bool>());
    EXPECT_FALSE(call(later, "CreateChapter", {{"story_id", story}}, id, "guess")["ok"].get<bool>());
    later.Restore(json("not a state")); // ignored
    // The api still answers after the bad input, and finds the story for an unregistered caller,
    // so the rows restored earlier were kept.
    EXPECT_TRUE(call(later, "GetTableData", {{"story_id", story}}, -1, "")["ok"].get<bool>());
}

} // namespace
