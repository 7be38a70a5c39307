/*
 * Turns each chat operation into a JSON POST to one address and hands the parsed result to the
 * caller's callback. A public method that expects data first stores its callback, in a single slot
 * or in a map of waiting ones, then calls Send, which wraps the arguments with the operation name,
 * a sequence number and the user's auth data and starts Post. Post checks the HTTP status and the
 * ok flag, then gives the result to the method's reply handler. A handler returns false for a
 * result of the wrong shape; that and transport errors end in Failed, which raises events instead
 * of calling the callback.
 */
#include "chat/SocketConnector.h"

#include "accounts/Social_Module.h"
#include "engine/base/Base64.h"
#include "engine/json/Json.h"
#include "engine/netawait/HttpAwait.h"
#include "engine/render/ImageCodec.h"
#include "foundation/OwnDebug.h"

namespace {

using nlohmann::json;

// A record's field list as a plain JSON tree.
template <class T> json Tree(const T& record) {
    // Goes through text: the record is written out and parsed again, so that it can be nested as a
    // value inside the request arguments.
    return json::parse(engine::json::write(record));
}

// The result as a record; false when it is not one.
template <class T> bool As(const json& result, T& out) {
    // Only success or failure is kept. The reply handlers return false when this does, and Post
    // turns that into a failed request.
    return static_cast<bool>(engine::json::fromTree(result, out));
}

// A picture that cannot be encoded keeps its entry, with its name and empty data, so the list is
// as long as the input. No pictures give an empty array, not null.
json ImagesArg(const SocketConnector::Images& images) {
    json list = json::array();
    for (const auto& [name, sprite] : images) {
        SocketConnector::Base64Image image{name, SocketConnector::ToBase64Jpg(sprite)};
        list.push_back(Tree(image));
    }
    return list;
}

} // namespace

SocketConnector::SocketConnector() {
    // The first connector made stays the shared one; a later one does not replace it.
    if (!Instance) Instance = this;
}

SocketConnector::~SocketConnector() {
    // A connector that never became the shared one must leave the pointer alone when it goes.
    if (Instance == this) Instance = nullptr;
}

void SocketConnector::Init() {
    // Replaced before Send, which reads the token through GetAuthData, so the Connect request
    // already carries the new one.
    token = std::make_unique<Token>();
    isOpen = false;
    ++connectSerial_;
    const uint64_t serial = connectSerial_;
    Send("Connect", json::object(), [this, serial](const json&) {
        // A reply to an earlier Init does not open this one.
        if (serial == connectSerial_) OnConnection();
        // A late reply still counts as a success; false would raise the failure events for a
        // request that was answered well.
        return true;
    });
}

void SocketConnector::OnConnection() {
    // Listeners hear onConnect at most once for each Init, which is what clears the flag.
    if (isOpen) return;
    // Set before the event, so listeners already see the connection as open and a nested call
    // returns at the check above.
    isOpen = true;
    OwnDebug::Log("Connection made", 0);
    onConnect.invoke();
}

nlohmann::json SocketConnector::GetAuthData() {
    // Requests may go out before Init has run, so the token is made on first need.
    if (!token) token = std::make_unique<Token>();
    Social_UserData user;
    if (Social_Module::Instance && Social_Module::Instance->Data)
        user = Social_Module::Instance->Data->userData;
    return Social_ServerAPI::AuthData(user, *token);
}

// ---- lists

void SocketConnector::GetStoryList(int limit, int offset, Callback<TableList> callback) {
    GetStoryList(limit, offset, std::string(), std::move(callback));
}

void SocketConnector::GetStoryList(int limit, int offset, int genreId, Callback<TableList> callback) {
    GetStoryList(limit, offset, genreId, std::string(), std::move(callback));
}

void SocketConnector::GetStoryList(int limit, int offset, const std::string& text,
                                   Callback<TableList> callback) {
    // No genre is passed on as nullopt, which keeps genre_id out of the request. The overloads
    // with a genre meet this one in StoryList.
    StoryList(limit, offset, std::nullopt, text, std::move(callback));
}

void SocketConnector::GetStoryList(int limit, int offset, int genreId, const std::string& text,
                                   Callback<TableList> callback) {
    StoryList(limit, offset, genreId, text, std::move(callback));
}

void SocketConnector::StoryList(int limit, int offset, std::optional<int> genreId, const std::string& text,
                                Callback<TableList> callback) {
    OwnDebug::Log("GetStoryList", 0);
    // Each list request waits under its own key, so several can run at once. The key wraps within
    // 0 to 999: 998 is followed by 999, and 999 by 1000 % 1000 = 0.
    const int key = (onResiveStoryListDicKey + 1) % 1000;
    onResiveStoryListDicKey = key;
    onResiveStoryListDic[key] = std::move(callback);
    json args = {{"limit", limit}, {"offset", offset}, {"text", text}};
    // The test is on presence, not value, so a genre id of 0 is sent too.
    if (genreId) args["genre_id"] = *genreId;
    // The last argument clears the waiting entry when the reply handler is never reached: the
    // routine did not start, or Post failed before calling it.
    Send(
        "GetStoryList", std::move(args),
        [this, key](const json& result) {
            auto waiting = onResiveStoryListDic.find(key);
            if (waiting == onResiveStoryListDic.end()) return true;
            auto callback = std::move(waiting->second);
            // The entry goes before the result is parsed and the callback runs. A bad result then
            // leaves nothing behind, and a callback that asks for another list can change the map
            // freely.
            onResiveStoryListDic.erase(waiting);
            TableList rows;
            if (!As(result, rows)) return false;
            if (callback) callback(std::move(rows));
            return true;
        },
        [this, key] { onResiveStoryListDic.erase(key); });
}

void SocketConnector::GetTableData(int storyId, Callback<const StoryModel::TableData&> callback) {
    OwnDebug::Log("GetTableData", 0);
    // A second request while one waits joins it: both hear the one reply.
    auto& waiting = onResiveTableData[storyId];
    // The reference is not to be used after Send: when the routine does not start, Send erases
    // this entry before it returns.
    waiting = Join(std::move(waiting), std::move(callback));
    // Joining shares the callbacks, not the request. Two calls for story 7 send two requests; the
    // first good reply calls both callbacks and removes the entry, and the second finds none and
    // returns true.
    Send(
        "GetTableData", {{"story_id", storyId}},
        [this, storyId](const json& result) {
            StoryModel::TableData row;
            if (!As(result, row)) {
                // Here parsing comes before the lookup, so the failing path has to remove the
                // entry itself.
                onResiveTableData.erase(storyId);
                return false;
            }
            auto waiting = onResiveTableData.find(storyId);
            if (waiting == onResiveTableData.end()) return true;
            auto callback = std::move(waiting->second);
            onResiveTableData.erase(waiting);
            if (callback) callback(row);
            return true;
        },
        [this, storyId] { onResiveTableData.erase(storyId); });
}

void SocketConnector::GetChaptersTableData(int storyId, bool released,
                                           Callback<const ChapterRows&> callback) {
    OwnDebug::Log("GetChapterTableData", 0);
    const auto key = std::make_pair(storyId, released);
    // An empty callback is not queued, but the request is still sent, because the reply also
    // raises an event for listeners. The key includes the released flag, so the two kinds of list
    // for one story wait apart.
    if (callback) chapterRowRequests_[key].push_back(std::move(callback));
    Send(
        "GetChaptersTableData", {{"story_id", storyId}, {"released", released}},
        [this, key, released](const json& result) {
            ChapterRows rows;
            auto waiting = chapterRowRequests_.find(key);
            std::vector<Callback<const ChapterRows&>> callbacks;
            if (waiting != chapterRowRequests_.end()) {
                // The list is moved out before anything is called. A callback that asks for the
                // same rows again then starts a new list instead of growing the one being walked.
                callbacks = std::move(waiting->second);
                chapterRowRequests_.erase(waiting);
            }
            if (!As(result, rows)) return false;
            // The waiting callbacks run first, in the order they were added, then the event that
            // matches the released flag.
            for (auto& callback : callbacks)
                callback(rows);
            (released ? onResiveReleasedChapterTable : onResiveChapterTable).invoke(rows);
            return true;
        },
        [this, key] { chapterRowRequests_.erase(key); });
}

void SocketConnector::GetMyStories(Callback<const std::vector<int>&> callback) {
    OwnDebug::Log("GetMyStories", 0);
    // One slot serves all calls of this method, so a newer call replaces the callback of an older
    // one.
    onReciveMyStoriess = std::move(callback);
    // Taken before Send, because it records the number Send is about to use. The reply handler
    // compares it, so that an older reply is not given to the newer callback.
    const uint64_t seq = Latest("GetMyStories");
    // No cleanup function is passed: a slot has no map entry to remove when the request fails.
    Send("GetMyStories", json::object(), [this, seq](const json& result) {
        std::vector<int> ids;
        if (!As(result, ids)) return false;
        // An outdated reply is dropped quietly and still returns true, since the request itself
        // did not fail.
        if (IsLatest("GetMyStories", seq) && onReciveMyStoriess) onReciveMyStoriess(ids);
        return true;
    });
}

// ---- authors

void SocketConnector::GetAuthor(int authorId, Callback<bool, const StoryModel::Author&> callback) {
    auto& waiting = onResiveAuthor[authorId];
    // With both present they are chained, the earlier one first; a third call wraps that pair, so
    // the order stays first, second, third. An empty callback leaves those already waiting
    // untouched.
    if (waiting && callback) {
        waiting = [first = std::move(waiting), second = std::move(callback)](bool is,
                                                                             const StoryModel::Author& a) {
            first(is, a);
            second(is, a);
        };
    } else if (callback) {
        waiting = std::move(callback);
    }
    Send(
        "GetAuthor", {{"author_id", authorId}},
        [this, authorId](const json& result) {
            auto waiting = onResiveAuthor.find(authorId);
            Callback<bool, const StoryModel::Author&> callback;
            if (waiting != onResiveAuthor.end()) {
                callback = std::move(waiting->second);
                onResiveAuthor.erase(waiting);
            }
            StoryModel::Author author;
            // The is_author flag must be present and a real boolean. The waiting entry is already
            // gone by now, so returning false leaves nothing behind.
            if (!result.is_object() || !result.contains("is_author") || !result["is_author"].is_boolean())
                return false;
            // A missing or null author is accepted and the callback gets a default one with the
            // flag. An author that is present but does not parse fails the request.
            if (result.contains("author") && !result["author"].is_null() && !As(result["author"], author))
                return false;
            if (callback) callback(result["is_author"].get<bool>(), author);
            return true;
        },
        [this, authorId] { onResiveAuthor.erase(authorId); });
}

void SocketConnector::BecomeAuthor(const Social_TempSocialApiData& profile, Callback<int> callback) {
    OwnDebug::Log("BecomeAuthor send id " + std::to_string(profile.id), 0);
    onBecomeAuthorSoccess = std::move(callback);
    const uint64_t seq = Latest("BecomeAuthor");
    json args = {{"profile",
                  {{"id", profile.id},
                   {"first_name", profile.firstName},
                   {"last_name", profile.lastName},
                   {"photo", profile.photo}}}};
    Send("BecomeAuthor", std::move(args), [this, seq](const json& result) {
        // The new id with the secret that proves it from now on, issued this once.
        if (!result.is_object() || !result.contains("user_id") || !result["user_id"].is_number_integer() ||
            !result.contains("secret_token") || !result["secret_token"].is_string() ||
            result["secret_token"].get<std::string>().empty())
            return false;
        // An outdated reply stops here, so it neither replaces the stored secret nor reaches the
        // callback.
        if (!IsLatest("BecomeAuthor", seq)) return true;
        // Stored before the callback runs, because GetAuthData reads userData for each request and
        // the callback may send one at once.
        if (Social_Module::Instance && Social_Module::Instance->Data)
            Social_Module::Instance->Data->userData.token = result["secret_token"].get<std::string>();
        if (onBecomeAuthorSoccess) onBecomeAuthorSoccess(result["user_id"].get<int>());
        return true;
    });
}

// ---- comments

void SocketConnector::GetComments(int storyId, Callback<const Comments&> callback) {
    onReciveComments = std::move(callback);
    // The number is kept for the operation, not for the story. If story 7 is asked for and then
    // story 8, the reply for 7 is parsed but not delivered, and only the one for 8 reaches the
    // callback.
    const uint64_t seq = Latest("GetComments");
    Send("GetComments", {{"story_id", storyId}}, [this, seq](const json& result) {
        Comments comments;
        if (!As(result, comments)) return false;
        if (IsLatest("GetComments", seq) && onReciveComments) onReciveComments(comments);
        return true;
    });
}

void SocketConnector::GetSubcomments(int storyId, int commentId, Callback<const Comments&> callback) {
    OwnDebug::Log("GetSubcomments", 0);
    onResiveSubcomments = std::move(callback);
    // Replies to a comment have their own slot and number, so loading them does not outdate a
    // running GetComments.
    const uint64_t seq = Latest("GetSubcomments");
    Send("GetSubcomments", {{"story_id", storyId}, {"comment_id", commentId}},
         [this, seq](const json& result) {
             Comments comments;
             if (!As(result, comments)) return false;
             if (IsLatest("GetSubcomments", seq) && onResiveSubcomments) onResiveSubcomments(comments);
             return true;
         });
}

void SocketConnector::AddComment(int storyId, const std::string& text,
                                 Callback<const StoryModel::Comment&> callback) {
    CommentRequest("AddComment", {{"story_id", storyId}, {"text", text}}, std::move(callback));
}

void SocketConnector::AddSubComment(int commentId, const std::string& text,
                                    Callback<const StoryModel::Comment&> callback) {
    CommentRequest("AddSubComment", {{"comment_id", commentId}, {"text", text}}, std::move(callback));
}

void SocketConnector::CommentRequest(const std::string& op, nlohmann::json args,
                                     Callback<const StoryModel::Comment&> callback) {
    // Comments and replies share one slot.
    onCommentAdded = std::move(callback);
    // The fixed name is used instead of op because the slot is shared. Counted per op, an
    // AddComment reply would still look latest after a newer AddSubComment and would reach the
    // wrong callback.
    const uint64_t seq = Latest("CommentAdded");
    Send(op, std::move(args), [this, seq](const json& result) {
        StoryModel::Comment comment;
        if (!As(result, comment)) return false;
        if (IsLatest("CommentAdded", seq) && onCommentAdded) onCommentAdded(comment);
        return true;
    });
}

void SocketConnector::DeleteComment(int commentID, Callback<> callback) {
    onCommentDelete = std::move(callback);
    const uint64_t seq = Latest("DeleteComment");
    // The result is ignored; Post has already checked the ok flag by the time this handler runs.
    Send("DeleteComment", {{"comment_id", commentID}}, [this, seq](const json&) {
        if (IsLatest("DeleteComment", seq) && onCommentDelete) onCommentDelete();
        return true;
    });
}

// ---- mode data

void SocketConnector::GetBadWords(Callback<const std::vector<StoryModel::BadWord>&> callback) {
    onReciveBadWords = std::move(callback);
    const uint64_t seq = Latest("GetBadWords");
    Send("GetBadWords", json::object(), [this, seq](const json& result) {
        std::vector<StoryModel::BadWord> words;
        if (!As(result, words)) return false;
        if (IsLatest("GetBadWords", seq) && onReciveBadWords) onReciveBadWords(words);
        return true;
    });
}

void SocketConnector::GetInitData(Callback<const ChatStories::InitData&> callback) {
    onInitData = std::move(callback);
    const uint64_t seq = Latest("GetInitData");
    Send("GetInitData", json::object(), [this, seq](const json& result) {
        ChatStories::InitData data;
        // Only an object will do. A reply without a result arrives here as null and so counts as
        // failed.
        if (!result.is_object() || !As(result, data)) return false;
        if (IsLatest("GetInitData", seq) && onInitData) onInitData(data);
        return true;
    });
}

void SocketConnector::GetGenres(Callback<const std::vector<StoryModel::Genre>&> callback) {
    onReciveGenres = std::move(callback);
    const uint64_t seq = Latest("GetGenres");
    Send("GetGenres", json::object(), [this, seq](const json& result) {
        std::vector<StoryModel::Genre> genres;
        if (!As(result, genres)) return false;
        if (IsLatest("GetGenres", seq) && onReciveGenres) onReciveGenres(genres);
        return true;
    });
}

// ---- writing

void SocketConnector::CreateStory(int genreId, const std::string& name, const std::string& description,
                                  const std::string& language, SpritePtr poster, Callback<int> callback) {
    onCreateStorySoccess = std::move(callback);
    const uint64_t seq = Latest("CreateStory");
    json args = {{"genre_id", genreId}, {"name", name}, {"description", description}, {"language", language}};
    // Without a poster the key is still sent, holding null. A poster that cannot be encoded is
    // sent as an entry with empty data instead.
    args["poster"] = poster ? Tree(Base64Image{"poster", ToBase64Jpg(poster)}) : json(nullptr);
    Send("CreateStory", std::move(args), [this, seq](const json& result) {
        // The result is expected to be a bare integer, not an object around one; anything else,
        // null included, fails.
        if (!result.is_number_integer()) return false;
        if (IsLatest("CreateStory", seq) && onCreateStorySoccess) onCreateStorySoccess(result.get<int>());
        return true;
    });
}

void SocketConnector::CreateChapter(int storyId, Callback<int> callback) {
    onCreateChapterSoccess = std::move(callback);
    const uint64_t seq = Latest("CreateChapter");
    Send("CreateChapter", {{"story_id", storyId}}, [this, seq](const json& result) {
        if (!result.is_number_integer()) return false;
        if (IsLatest("CreateChapter", seq) && onCreateChapterSoccess)
            onCreateChapterSoccess(result.get<int>());
        return true;
    });
}

void SocketConnector::CheckChapter(int storyId, int chapterNumber,
                                   Callback<bool, const std::string&> callback) {
    OwnDebug::Log("CheckChapter", 0);
    auto& waiting = onChapterChecked[chapterNumber];
    waiting = Join(std::move(waiting), std::move(callback));
    Send(
        "CheckChapter", {{"story_id", storyId}, {"chapter_number", chapterNumber}},
        [this, chapterNumber](const json& result) {
            // The callback is taken out before the result is checked, so both the good and the
            // failing path leave no entry behind.
            auto waiting = onChapterChecked.find(chapterNumber);
            Callback<bool, const std::string&> callback;
            if (waiting != onChapterChecked.end()) {
                callback = std::move(waiting->second);
                onChapterChecked.erase(waiting);
            }
            if (!result.is_object() || !result.contains("passed") || !result["passed"].is_boolean())
                return false;
            // The message is optional: if it is missing or not a string the callback gets an empty
            // one. Only the passed flag is required.
            const std::string message = result.contains("message") && result["message"].is_string()
                                            ? result["message"].get<std::string>()
                                            : "";
            if (callback) callback(result["passed"].get<bool>(), message);
            return true;
        },
        [this, chapterNumber] { onChapterChecked.erase(chapterNumber); });
}

void SocketConnector::ReleaseChapter(int storyId, int chapterNumber, Callback<int, int> callback) {
    OwnDebug::Log("ReleaseChapter", 0);
    ChapterMove("ReleaseChapter", storyId, chapterNumber, onReleaseSoccess, std::move(callback));
}

void SocketConnector::PushBackChapter(int storyId, int chapterNumber, Callback<int, int> callback) {
    OwnDebug::Log("PushBackChapter", 0);
    ChapterMove("PushBackChapter", storyId, chapterNumber, onPushBackChapterSoccess, std::move(callback));
}

void SocketConnector::ChapterMove(const std::string& op, int storyId, int chapterNumber,
                                  Callback<int, int>& slot, Callback<int, int> callback) {
    // The reply handler keeps a reference to the slot, so it must be a member of the connector, as
    // both callers pass, and not a local.
    slot = std::move(callback);
    // The operation name doubles as the counter's name, so a release does not outdate a push back
    // that is still waiting.
    const uint64_t seq = Latest(op);
    Send(op, {{"story_id", storyId}, {"chapter_number", chapterNumber}},
         [this, op, seq, &slot](const json& result) {
             if (!result.is_object() || !result.contains("story_id") || !result.contains("chapter_number") ||
                 !result["story_id"].is_number_integer() || !result["chapter_number"].is_number_integer())
                 return false;
             // The callback gets the story and chapter numbers from the reply, not those that were
             // sent.
             if (IsLatest(op, seq) && slot)
                 slot(result["story_id"].get<int>(), result["chapter_number"].get<int>());
             return true;
         });
}

void SocketConnector::DeleteStory(int storyId, Callback<> callback) {
    onStoryDeleted = std::move(callback);
    const uint64_t seq = Latest("DeleteStory");
    Send("DeleteStory", {{"story_id", storyId}}, [this, seq](const json&) {
        if (IsLatest("DeleteStory", seq) && onStoryDeleted) onStoryDeleted();
        return true;
    });
}

// ---- no reply

namespace {

// A reply handler for a request whose result carries nothing: the caller hears it was taken.
std::function<bool(const json&)> Acknowledge(std::function<void()> stored) {
    // An empty function tells Send that nobody waits, so a failure raises only the general event
    // and not the one for waited requests.
    if (!stored) return {};
    return [stored = std::move(stored)](const json&) {
        stored();
        return true;
    };
}

} // namespace

void SocketConnector::SendChapter(const StoryModel::Data& data, const StoryModel::ChapterData& chapter,
                                  int chapterNumber, const Images& heroImages, const Images& chapterImages,
                                  Callback<> stored) {
    OwnDebug::Log("SendChapter", 0);
    // The data and pictures are turned into text before Send returns, so the caller may change its
    // own copies while the request is under way.
    Send("SendChapter",
         {{"data", Tree(data)},
          {"chapter", Tree(chapter)},
          {"chapter_number", chapterNumber},
          {"hero_images", ImagesArg(heroImages)},
          {"chapter_images", ImagesArg(chapterImages)}},
         Acknowledge(std::move(stored)));
}

void SocketConnector::SaveChanges(int storyId, int chapterNumber,
                                  const std::vector<StoryModel::Changes>& changes, const Images& heroImages,
                                  const Images& chapterImages, Callback<> stored) {
    // Unlike SendChapter, this sends a list of changes and the story id instead of the whole story
    // data and chapter.
    Send("SaveChanges",
         {{"story_id", storyId},
          {"chapter_number", chapterNumber},
          {"changes", Tree(changes)},
          {"hero_images", ImagesArg(heroImages)},
          {"chapter_images", ImagesArg(chapterImages)}},
         Acknowledge(std::move(stored)));
}

void SocketConnector::SendStory(const StoryModel::Data& data, SpritePtr poster) {
    OwnDebug::Log("SendStory", 0);
    json args = {{"data", Tree(data)}};
    args["poster"] = poster ? Tree(Base64Image{"poster", ToBase64Jpg(poster)}) : json(nullptr);
    // No reply handler is given, so Post stops once the ok flag is checked. The same goes for the
    // senders below.
    Send("SendStory", std::move(args));
}

void SocketConnector::ReleaseStory(const StoryModel::Data& data) {
    Send("ReleaseStory", {{"data", Tree(data)}});
}

void SocketConnector::DeleteChapter(int storyId, int chapterNumber) {
    Send("DeleteChapter", {{"story_id", storyId}, {"chapter_number", chapterNumber}});
}

void SocketConnector::UpdateAuthorDescription(const std::string& description, const std::string& socialRef) {
    Send("UpdateAuthorDescription", {{"description", description}, {"socialRef", socialRef}});
}

void SocketConnector::Subscribe(int authorId) {
    Send("Subscribe", {{"author_id", authorId}});
}

void SocketConnector::Unsubscribe(int authorId) {
    Send("Unsubscribe", {{"author_id", authorId}});
}

void SocketConnector::ToggleStoryLike(int storyId) {
    // Only the id is sent, not whether the like should be on or off.
    Send("ToggleStoryLike", {{"story_id", storyId}});
}

void SocketConnector::StoryAddView(int storyId) {
    Send("StoryAddView", {{"story_id", storyId}});
}

void SocketConnector::SendCommentReport(int commentId) {
    Send("SendCommentReport", {{"comment_id", commentId}});
}

void SocketConnector::ToggleCommentLike(int commentId) {
    Send("ToggleCommentLike", {{"comment_id", commentId}});
}

void SocketConnector::SendStoryReport(int storyId, const std::string& reportText, SpritePtr screenshot) {
    json args = {{"story_id", storyId}, {"text", reportText}};
    // The screenshot follows the same rule as the posters: null when there is none, empty data
    // when it cannot be encoded.
    args["screenshot"] =
        screenshot ? Tree(Base64Image{"screenshot", ToBase64Jpg(screenshot)}) : json(nullptr);
    Send("SendStoryReport", std::move(args));
}

std::string SocketConnector::ToBase64Jpg(const SpritePtr& sprite) {
    // No sprite, no texture and a failed encoding all give an empty string, so callers get no
    // error to handle.
    if (!sprite || !sprite->texture) return {};
    auto jpg = engine::encodeJpg(sprite->texture->pixels());
    if (!jpg) return {};
    // The length is passed along with the pointer because JPEG data can contain zero bytes, which
    // would otherwise end the text early.
    return engine::base64::encode(std::string_view(reinterpret_cast<const char*>(jpg->data()), jpg->size()));
}

// ---- transport

uint64_t SocketConnector::Latest(const std::string& kind) {
    // Foretells the number of the next Send. With seq_ at 41 it stores and returns 42, and Send
    // then raises seq_ to 42. No other Send may come between the two.
    return latestSeq_[kind] = seq_ + 1;
}

bool SocketConnector::IsLatest(const std::string& kind, uint64_t seq) const {
    auto it = latestSeq_.find(kind);
    // A kind that was never recorded is not the latest.
    return it != latestSeq_.end() && it->second == seq;
}

void SocketConnector::Failed(const std::string& op, bool waited) {
    OwnDebug::LogWarning("Chat request failed: " + op);
    // This event is raised for every failure; the second one only when the request had a reply
    // handler, meaning that someone was waiting for its outcome.
    onRequestFailed.invoke(op);
    if (waited) onWaitedRequestFailed.invoke(op);
}

void SocketConnector::Send(const std::string& op, nlohmann::json args,
                           std::function<bool(const nlohmann::json&)> reply,
                           std::function<void()> dropWaiting) {
    // Raised by exactly one per request, which is what Latest relies on.
    const uint64_t seq = ++seq_;
    json envelope = {{"op", op}, {"seq", seq}, {"auth", GetAuthData()}, {"args", std::move(args)}};
    // Shared with the routine, which sets it as its first step. It shows whether startRoutine ran
    // the body at all.
    auto started = std::make_shared<bool>(false);
    // The reply and cleanup functions are copied, not moved, because the branch below still needs
    // them if the routine does not run.
    startRoutine(Post(op, envelope.dump(), reply, dropWaiting, started));
    if (!*started) {
        // Not active: nothing was sent.
        if (dropWaiting) dropWaiting();
        Failed(op, static_cast<bool>(reply));
    }
}

// The parameters are taken by value because the routine outlives the call to Send, and references
// to Send's locals would dangle after the first wait.
engine::Routine SocketConnector::Post(std::string op, std::string body,
                                      std::function<bool(const nlohmann::json&)> reply,
                                      std::function<void()> dropWaiting, std::shared_ptr<bool> started) {
    *started = true;
    const bool waited = static_cast<bool>(reply);
    auto fail = [&] {
        // The waiting entry goes before the failure is announced. In the other order, a listener
        // that repeats the request at once would have its new entry erased.
        if (dropWaiting) dropWaiting();
        Failed(op, waited);
    };
    // A missing HTTP client or address takes the same failure path as a network error.
    if (!http || apiUrl.empty()) {
        fail();
        co_return;
    }
    engine::HttpRequest request;
    request.method = "POST";
    request.url = apiUrl;
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = std::move(body);
    // A local of the routine, so it stays alive while the reply is awaited.
    engine::HttpCall call(*http, std::move(request));
    const engine::HttpResponse& response = co_await call;
    // An answer with a status of 400 or more is a failure as well, even when the transfer itself
    // went fine.
    if (!response.ok() || response.status >= 400) {
        OwnDebug::LogError("Error: " + op + " " + response.error);
        fail();
        co_return;
    }
    // With exceptions turned off, a body that is not JSON gives a discarded value, which the
    // object check below refuses.
    json envelope = json::parse(response.body, nullptr, false);
    const auto ok = envelope.is_object() ? envelope.find("ok") : envelope.end();
    // The flag has to be the boolean true: a missing ok, false, 1 or the text "true" all fail. The
    // object check comes first, so the iterator is read only when it belongs to an object.
    if (!envelope.is_object() || ok == envelope.end() || !ok->is_boolean() || !ok->get<bool>()) {
        fail();
        co_return;
    }
    if (!reply) co_return;
    // A reply without a result is passed on as null. Handlers that need data refuse it, while
    // those for deletions ignore it.
    const json result = envelope.contains("result") ? envelope["result"] : json(nullptr);
    // The cleanup function is not called here: handlers that keep a map entry have removed it
    // themselves before they return false.
    if (!reply(result)) Failed(op, true);
}
