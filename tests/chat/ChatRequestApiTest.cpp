// The chat request API client end to end against the stand-in: where callbacks wait, what
// each reply carries, and what a refused or unanswered request does.
#include "ChatWorld.h"

#include <optional>

using namespace chat_test;

namespace {

// Sends requests through the chat API client and checks which callbacks run and with what. A call
// leaves its callback waiting in the client, settle() lets the replies come in, and only then are
// the captured values read. Failed requests put their operation's name into failures, through the
// event that SetUp subscribes to. Writes are judged by the identity in user(): Register() fills it
// with a new id and secret, and tests swap these fields to act as somebody else.
class ChatRequestApi : public ::testing::Test, public ChatWorld {
  protected:
    // Keeps the order of the rows, so comparing the ids also checks the sorting.
    std::vector<int> Ids(const SocketConnector::TableList& rows) {
        std::vector<int> ids;
        for (const auto& row : rows)
            ids.push_back(row.id);
        return ids;
    }
    // Makes a plain read out of a request by settling before it returns, which also lets other
    // waiting requests finish. If no reply came, that is reported and a default row is returned,
    // so the calling test can go on.
    StoryModel::TableData Row(int storyId) {
        std::optional<StoryModel::TableData> row;
        api->GetTableData(storyId, [&](const StoryModel::TableData& r) { row = r; });
        settle();
        EXPECT_TRUE(row);
        return row.value_or(StoryModel::TableData{});
    }
    // Registers the player as a chat author, as the become-author flow does: the new id
    // (the old one kept as the previous id) with the secret that came with it.
    int Register(const std::string& first = "Ann") {
        std::optional<int> id;
        // The callback brings only the id. The client itself puts the secret into user().token,
        // where the tests pick it up afterwards.
        api->BecomeAuthor(Social_TempSocialApiData{42, first, "Lee", ""}, [&](int newId) { id = newId; });
        settle();
        EXPECT_TRUE(id);
        // The old id has to be copied before the next line overwrites it; the other way round,
        // both fields would hold the new id. A failed registration leaves the id at -1, which is
        // an unregistered player.
        user().subId = user().id;
        user().id = id.value_or(-1);
        return user().id;
    }
    std::vector<std::string> failures;
    void SetUp() override {
        api->onRequestFailed.add([this](const std::string& op) { failures.push_back(op); });
    }
};

TEST_F(ChatRequestApi, ConnectRaisesOnConnectOncePerInit) {
    int raised = 0;
    api->Init();
    // Subscribed after Init() and still heard, so the event comes with the reply and not from
    // inside the call.
    api->onConnect.add([&] { ++raised; });
    settle();
    EXPECT_TRUE(api->isOpen);
    EXPECT_EQ(raised, 1);
    api->OnConnection(); // no new Init: nothing
    EXPECT_EQ(raised, 1);
    api->Init();
    // A new Init() closes the connection at once, and it counts as open again only after the
    // reply, when the event is raised for the second time.
    EXPECT_FALSE(api->isOpen);
    settle();
    EXPECT_EQ(raised, 2);
}

TEST_F(ChatRequestApi, StoryListKeysWrapAfter999) {
    // Failing inside the call means that no settle() is needed, and a thousand requests stay
    // quick.
    api->http = nullptr; // no transport: each request fails at once
    std::vector<int> keys;
    for (int i = 0; i < 1000; ++i) {
        api->GetStoryList(1, 0, [](auto) {});
        keys.push_back(api->onResiveStoryListDicKey);
    }
    EXPECT_EQ(keys[0], 1);
    EXPECT_EQ(keys[1], 2);
    EXPECT_EQ(keys[2], 3);
    EXPECT_EQ(keys[998], 999);
    // The first key is 1, so 0 turns up only after the wrap. The 1000 requests use each key from 0
    // to 999 once.
    EXPECT_EQ(keys[999], 0);
    EXPECT_TRUE(api->onResiveStoryListDic.empty()); // a failed request takes its entry out
    EXPECT_EQ(failures.size(), 1000u);
}

TEST_F(ChatRequestApi, StoryListFiltersReleasedStoriesByGenreAndText) {
    struct Case {
        const char* what;
        std::function<void(SocketConnector::Callback<SocketConnector::TableList>)> ask;
        std::vector<int> ids;
    };
    // The type of the third argument decides between a genre and a text search. A limit of 1 with
    // an offset of 1 skips story 3, the newest, and takes one row, story 2.
    const Case cases[] = {
        {"all, newest first", [&](auto cb) { api->GetStoryList(10, 0, cb); }, {3, 2, 1}},
        {"offset and limit", [&](auto cb) { api->GetStoryList(1, 1, cb); }, {2}},
        {"genre", [&](auto cb) { api->GetStoryList(10, 0, 2, cb); }, {2}},
        {"text, any case", [&](auto cb) { api->GetStoryList(10, 0, std::string("LIGHTHOUSE"), cb); }, {1}},
        {"genre and text", [&](auto cb) { api->GetStoryList(10, 0, 1, "key", cb); }, {}},
    };
    for (const Case& c : cases) {
        // An optional tells an empty list, which the last case expects, from no reply at all.
        std::optional<std::vector<int>> got;
        c.ask([&](SocketConnector::TableList rows) { got = Ids(rows); });
        settle();
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(*got, c.ids) << c.what;
    }
    // A story taken back to writing leaves the list.
    server.withApi([](backend::ChatApi& a) { return a.SetChapterStatus(3, 0, "writing"); });
    std::optional<std::vector<int>> got;
    api->GetStoryList(10, 0, [&](SocketConnector::TableList rows) { got = Ids(rows); });
    settle();
    // The call above changed only chapter 0 of story 3. That row stands for the story itself, so
    // its status alone takes the story off the list.
    EXPECT_EQ(got, (std::vector<int>{2, 1}));
}

TEST_F(ChatRequestApi, ChapterRowsOfTheTwoKindsReachOnlyTheirOwnSubscribers) {
    std::vector<int> allHeard, releasedHeard;
    api->onResiveChapterTable.add(
        [&](const auto& rows) { allHeard.push_back(static_cast<int>(rows.size())); });
    api->onResiveReleasedChapterTable.add(
        [&](const auto& rows) { releasedHeard.push_back(static_cast<int>(rows.size())); });
    // Two requests for the same story wait at the same time and differ only in the flag, so a
    // reply has to be matched by its kind as well as by its story.
    std::vector<int> released, all;
    api->GetChaptersTableData(2, true, [&](const auto& rows) {
        for (const auto& r : rows)
            released.push_back(r.chapter_number);
    });
    api->GetChaptersTableData(2, false, [&](const auto& rows) {
        for (const auto& r : rows)
            all.push_back(r.chapter_number);
    });
    settle();
    EXPECT_EQ(released, (std::vector<int>{1, 2})); // no row 0, no chapter in moderation
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3}));
    // Each event is raised once, with 2 released rows and 4 rows in all. If the two kinds shared
    // their subscribers, both lists would hold two entries.
    EXPECT_EQ(releasedHeard, (std::vector<int>{2}));
    EXPECT_EQ(allHeard, (std::vector<int>{4}));

    // A request's own callback hears only its story's reply, once.
    int storyOneReplies = 0;
    // Stories 1 and 3 are asked for together with the same flag, so here only the story id can
    // tell the two replies apart.
    api->GetChaptersTableData(1, true, [&](const auto&) { ++storyOneReplies; });
    api->GetChaptersTableData(3, true, [&](const auto&) {});
    settle();
    EXPECT_EQ(storyOneReplies, 1);
}

TEST_F(ChatRequestApi, SingleSlotsHearOnlyTheLatestRequest) {
    int firstHeard = 0;
    std::optional<size_t> secondCount;
    // Comments have a single waiting slot. The second call replaces this callback before either
    // reply is delivered, so it is never called, not even with story 1's list.
    api->GetComments(1, [&](const auto&) { ++firstHeard; });
    api->GetComments(2, [&](const auto& list) { secondCount = list.size(); });
    settle();
    EXPECT_EQ(firstHeard, 0);
    ASSERT_TRUE(secondCount);
    EXPECT_EQ(*secondCount, 1u); // story 2's one top-level comment
}

TEST_F(ChatRequestApi, AuthorRequestsForOneIdShareTheReply) {
    std::vector<std::string> heard;
    // Callbacks for authors wait under the id, so both of those for 1001 get the reply. Id 5 has
    // no author: its callback still runs, with false, as this is an answer and not a failure.
    api->GetAuthor(
        1001, [&](bool is, const StoryModel::Author& a) { heard.push_back((is ? "yes " : "no ") + a.name); });
    api->GetAuthor(
        1001, [&](bool is, const StoryModel::Author& a) { heard.push_back((is ? "yes " : "no ") + a.name); });
    api->GetAuthor(5, [&](bool is, const StoryModel::Author&) { heard.push_back(is ? "yes" : "no"); });
    settle();
    // The replies for 1001 and 5 may come in either order, so the entries are sorted before
    // comparing.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"no", "yes Mira Vale", "yes Mira Vale"}));
    EXPECT_TRUE(api->onResiveAuthor.empty());
}

TEST_F(ChatRequestApi, CommentsRepliesAndDeletion) {
    const int other = Register("Other");
    // Register() overwrites user(), so each secret is set aside to let the test return to that
    // author later.
    const std::string otherSecret = user().token;
    // Back to an unregistered player. Otherwise Register() would store Other's id as the previous
    // id of Writer, tying the two together.
    user().id = -1;
    const int writer = Register("Writer");
    const std::string writerSecret = user().token;
    // Comments go to the story they name, whatever story was asked for last.
    api->GetComments(2, [](const auto&) {});
    settle();
    std::optional<StoryModel::Comment> top, reply;
    api->AddComment(1, "Great!", [&](const StoryModel::Comment& c) { top = c; });
    settle();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->story_id, 1);
    EXPECT_EQ(top->user_id, writer);
    // A parent of -1 marks a top-level comment; the reply below carries the id of this one
    // instead.
    EXPECT_EQ(top->parent_id, -1);
    api->AddSubComment(top->id, "Agreed", [&](const StoryModel::Comment& c) { reply = c; });
    settle();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->parent_id, top->id);

    std::optional<SocketConnector::Comments> list;
    api->GetComments(1, [&](const auto& l) { list = l; });
    settle();
    ASSERT_TRUE(list);
    auto mine = std::find_if(list->begin(), list->end(), [&](const auto& c) { return c.id == top->id; });
    ASSERT_NE(mine, list->end());
    EXPECT_EQ(mine->sub_count, 1);

    // Someone else cannot delete it; the writer can, and the row stays as a deleted one.
    bool deleted = false;
    // The id and the secret change together, so Other is a genuine author here. The refusal is
    // then about who owns the comment and not about a wrong secret.
    user().id = other;
    user().token = otherSecret;
    api->DeleteComment(top->id, [&] { deleted = true; });
    settle();
    EXPECT_FALSE(deleted);
    // An exact comparison, so it also shows that none of the earlier requests in this test failed.
    EXPECT_EQ(failures, (std::vector<std::string>{"DeleteComment"}));
    user().id = writer;
    user().token = writerSecret;
    api->DeleteComment(top->id, [&] { deleted = true; });
    settle();
    EXPECT_TRUE(deleted);
    api->GetComments(1, [&](const auto& l) { list = l; });
    settle();
    // The list was replaced by the new reply, so the earlier iterator is no longer valid and the
    // comment has to be looked up again.
    mine = std::find_if(list->begin(), list->end(), [&](const auto& c) { return c.id == top->id; });
    ASSERT_NE(mine, list->end());
    EXPECT_TRUE(mine->IsDeleted());
    EXPECT_EQ(mine->text, "");
}

TEST_F(ChatRequestApi, LikesToggleAndViewsCountOnce) {
    // An unregistered player shares no liked state with the others: the writes are refused.
    api->ToggleStoryLike(2);
    api->StoryAddView(2);
    settle();
    // Both refusals, in whatever order the two replies come back.
    std::sort(failures.begin(), failures.end());
    EXPECT_EQ(failures, (std::vector<std::string>{"StoryAddView", "ToggleStoryLike"}));
    // The refused like must leave no trace, so the row is read back from the server and not judged
    // by the failure alone.
    EXPECT_TRUE(Row(2).likes.empty());

    const int me = Register();
    Row(1); // the story asked for last is not the one liked
    // One like and two views go out before settling. The like adds the player's id, and the two
    // views together still leave it only once in viewers.
    api->ToggleStoryLike(2);
    api->StoryAddView(2);
    api->StoryAddView(2);
    settle();
    auto row = Row(2);
    EXPECT_EQ(row.likes, (std::vector<int>{me}));
    EXPECT_EQ(row.viewers, (std::vector<int>{me}));
    const auto other = Row(1).likes;
    // Story 1 may have likes from others, so only this player's id is counted in place of
    // expecting an empty list.
    EXPECT_EQ(std::count(other.begin(), other.end(), me), 0);
    // The same call takes the like back. Nobody else likes story 2, so its list ends up empty.
    api->ToggleStoryLike(2);
    settle();
    EXPECT_TRUE(Row(2).likes.empty());
}

TEST_F(ChatRequestApi, ModeDataArrives) {
    std::optional<ChatStories::InitData> init;
    std::vector<std::string> words, genres;
    // The three kinds of request wait separately, so they can be sent together and settled once.
    // Two GetComments calls sent like this would lose the first callback.
    api->GetInitData([&](const ChatStories::InitData& d) { init = d; });
    api->GetBadWords([&](const auto& list) {
        for (const auto& w : list)
            words.push_back(w.word);
    });
    api->GetGenres([&](const auto& list) {
        for (const auto& g : list)
            genres.push_back(g.image_name);
    });
    settle();
    ASSERT_TRUE(init);
    EXPECT_TRUE(init->commentsEnabled);
    EXPECT_EQ(words, (std::vector<std::string>{"darn", "heck"}));
    EXPECT_EQ(genres, (std::vector<std::string>{"romance", "mystery", "fantasy"}));
}

TEST_F(ChatRequestApi, AnAuthorWritesAStoryThatReadsBackThroughTheContentServer) {
    // A value set in advance, to show that registering replaces it instead of sending it along as
    // the secret to use.
    user().token = "chosen-by-the-player";
    std::optional<int> newId = Register();
    const std::string issued = user().token;
    EXPECT_NE(issued, "chosen-by-the-player") << "the stand-in issues the secret";
    EXPECT_GE(issued.size(), 32u);

    std::optional<int> storyId;
    api->CreateStory(1, "Night Shift", "A hospital chat.", "English", nullptr, [&](int id) { storyId = id; });
    settle();
    ASSERT_TRUE(storyId);

    std::optional<StoryModel::Data> header;
    // The story was written through the API and is read here through the content loader, so this
    // also checks that the new story appears as a file under its path.
    loader->LoadStoryFullData(*storyId, [&](StoryModel::Data d) { header = d; });
    settle();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->status, "writing");
    EXPECT_EQ(header->authorId, *newId);
    // CreateStory was given no heroes, yet the story starts with two. The chapter below relies on
    // them through the ids 0 and 1.
    ASSERT_EQ(header->heroes.size(), 2u);

    StoryModel::ChapterData chapter;
    chapter.heroesIds = {0, 1};
    chapter.replicas.push_back({0, 1, "text", "Code blue!", ""});
    // The only line has id 0, so 1 is the next free id. The new line among the changes below takes
    // it.
    chapter.nextReplicaId = 1;
    api->SendChapter(*header, chapter, 1, {}, {});
    settle(); // the changes apply to the chapter once it is stored (two requests may overtake)
    // "changes" replaces the line with the same id, here 0, and "new" adds one with id 1. The
    // chapter must then have two lines; treating both as new would give three.
    std::vector<StoryModel::Changes> changes{{"changes", {0, 1, "text", "Code red!", ""}},
                                             {"new", {1, 0, "text", "Silence.", ""}}};
    api->SaveChanges(*storyId, 1, changes, {}, {});
    settle();
    std::optional<StoryModel::ChapterData> back;
    loader->LoadChapterData(*storyId, 1, [&](StoryModel::ChapterData c) { back = c; });
    settle();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->replicas.size(), 2u);
    EXPECT_EQ(back->replicas[0].text, "Code red!");
    EXPECT_EQ(back->replicas[1].text, "Silence.");

    // Check, send to moderation, take back.
    std::optional<std::pair<bool, std::string>> check;
    std::optional<std::pair<int, int>> released, returned;
    // The verdict is scripted because the test needs a known refusal. It arrives as an ordinary
    // reply through the callback, with the message beside it, and the release sent along with it
    // still goes through.
    server.withApi([](backend::ChatApi& a) {
        a.ScriptCheckChapter(false, "chat_too_short");
        return 0;
    });
    api->CheckChapter(*storyId, 1, [&](bool ok, const std::string& m) { check = {ok, m}; });
    api->ReleaseChapter(*storyId, 1, [&](int s, int n) { released = {s, n}; });
    settle();
    EXPECT_EQ(check, (std::pair<bool, std::string>{false, "chat_too_short"}));
    EXPECT_EQ(released, (std::pair<int, int>{*storyId, 1}));
    std::vector<std::string> statuses;
    api->GetChaptersTableData(*storyId, false, [&](const auto& rows) {
        for (const auto& r : rows)
            statuses.push_back(r.status);
    });
    settle();
    // Two rows for one chapter: row 0 for the story and row 1 for the chapter. Releasing the
    // chapter moves both into moderation.
    EXPECT_EQ(statuses, (std::vector<std::string>{"in_moderation", "in_moderation"}));
    api->PushBackChapter(*storyId, 1, [&](int s, int n) { returned = {s, n}; });
    settle();
    EXPECT_EQ(returned, (std::pair<int, int>{*storyId, 1}));

    std::optional<std::vector<int>> mine;
    // No id is passed, so the server tells whose stories are meant from the identity sent with the
    // request. This author is new and has written just the one.
    api->GetMyStories([&](const std::vector<int>& ids) { mine = ids; });
    settle();
    EXPECT_EQ(mine, (std::vector<int>{*storyId}));

    // Without the secret the author became one with, the story is not theirs.
    user().token = "guess";
    bool deleted = false;
    api->DeleteStory(*storyId, [&] { deleted = true; });
    settle();
    EXPECT_FALSE(deleted);
    // The id is the same in both attempts and only the secret differs, so it is the secret that
    // decides.
    user().token = issued;
    api->DeleteStory(*storyId, [&] { deleted = true; });
    settle();
    EXPECT_TRUE(deleted);
}

TEST_F(ChatRequestApi, RefusedAndUnansweredRequestsCallNothingButTheFailureEvent) {
    bool called = false;
    api->GetTableData(999, [&](const auto&) { called = true; });
    settle();
    EXPECT_FALSE(called);
    // A refused request must take its waiting entry out, or a later reply for the same story could
    // still call the old callback.
    EXPECT_TRUE(api->onResiveTableData.empty());
    EXPECT_EQ(failures, (std::vector<std::string>{"GetTableData"}));

    // From here on nothing answers at all, while the request above got a refusal from the server.
    // Both cases have to end the same way: no callback, no waiting entry, one failure each.
    api->apiUrl = "http://127.0.0.1:1/api"; // a closed port: a real connection error
    api->GetAuthor(1001, [&](bool, const auto&) { called = true; });
    api->GetChaptersTableData(1, true, [&](const auto&) { called = true; });
    settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(api->onResiveAuthor.empty());
    EXPECT_EQ(failures, (std::vector<std::string>{"GetTableData", "GetAuthor", "GetChaptersTableData"}));
}

TEST_F(ChatRequestApi, AReplyOfTheWrongShapeRaisesTheFailureEvent) {
    std::vector<std::string> waited;
    // This event covers only the requests whose caller waits for a result, while onRequestFailed
    // also hears about the others.
    api->onWaitedRequestFailed.add([&](const std::string& op) { waited.push_back(op); });
    bool called = false;
    // The bodies go wrong at different depths: ok as a string, ok as a number with no result, an
    // array in place of an object, and text that is not JSON. The last is well formed with ok
    // true, but its result is neither a list of genres nor a registration with a secret.
    for (const char* body : {R"({"ok":"yes","result":[]})", R"({"ok":1})", R"([true])", "not json",
                             R"({"ok":true,"result":{"user_id":5}})"}) {
        server.script("/api", 200, body);
        api->GetGenres([&](const auto&) { called = true; });
        api->BecomeAuthor(Social_TempSocialApiData{}, [&](int) { called = true; });
        api->Subscribe(1001); // no reply awaited: the waited event stays quiet
        settle();
    }
    EXPECT_FALSE(called);
    // Five bodies with two waited requests each make 10.
    EXPECT_EQ(waited.size(), 10u);
    // Five bodies with three requests each make 15. The ok of the last body is all that Subscribe
    // needs, which leaves 14.
    EXPECT_EQ(failures.size(), 14u); // the last reply is a good one for the reply-less request
    EXPECT_TRUE(user().token.empty()) << "no secret taken from a reply without one";
}

TEST_F(ChatRequestApi, HandshakeCarriesTheSocialIdentity) {
    user().id = 1234;
    user().subId = 55;
    user().token = "tok";
    const auto auth = api->GetAuthData();
    EXPECT_EQ(auth["id"], 1234);
    EXPECT_EQ(auth["sub_id"], 55);
    EXPECT_EQ(auth["secret_token"], "tok");
    // The open token belongs to one id: the token made for 1234 passes for that id and is turned
    // down for 1235.
    EXPECT_TRUE(Token::Check(1234, auth["open_token"].get<std::string>()));
    EXPECT_FALSE(Token::Check(1235, auth["open_token"].get<std::string>()));
}

} // namespace
