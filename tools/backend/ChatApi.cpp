/*
 * Answers requests to read, write and moderate stories, each a JSON envelope with an op, the
 * caller's auth and args, from a JSON database held in memory. Handle() checks the envelope and
 * the token, then Dispatch() runs the op: reads first, then authors, likes and comments, then the
 * ops that need the caller to own the story. Rows live in db_, while story headers, chapter texts
 * and pictures are written as files below the content root. The lookups return pointers into the
 * db_ arrays, which adding or removing rows of the same table can invalidate. State() and
 * Restore() carry the database and the writers' secrets.
 */
#include "tools/backend/ChatApi.h"

#include "accounts/Token.h"
#include "engine/base/Base64.h"
#include "engine/base/TextUtil.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <set>

namespace backend {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each answer of Handle() has one of two shapes: this one, or the one from Refuse() with ok false
// and an error text. An op with nothing to report sends an empty object as its result.
json Ok(json result = json::object()) {
    return {{"ok", true}, {"result", std::move(result)}};
}
json Refuse(const std::string& why) {
    return {{"ok", false}, {"error", why}};
}

// Gives text of the form YYYY-MM-DDTHH:MM:SSZ, which sorts by time when compared as plain text.
std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Uploaded names become file names: letters, digits and "_" only.
bool PlainName(const std::string& name) {
    // The length is counted in bytes. "hero_1" passes, while "hero-1", "a.jpg" and names with
    // non-ASCII letters fail.
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Only a JSON integer counts: a missing key, the text "12" or the number 1.5 gives the fallback.
int Int(const json& args, const char* key, int fallback = 0) {
    auto it = args.find(key);
    return it != args.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// A missing key and a value of another type both come back as an empty string, so callers cannot
// tell them from text sent empty.
std::string Text(const json& args, const char* key) {
    auto it = args.find(key);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Adds the id if it is absent and removes it if present, so two calls cancel out and an id is in
// the list at most once. A list the row did not have yet arrives as null, which push_back turns
// into an array.
void Toggle(json& list, int id) {
    auto it = std::find(list.begin(), list.end(), json(id));
    if (it == list.end())
        list.push_back(id);
    else
        list.erase(it);
}

// A secret nobody can guess: 128 random bits as hex.
std::string NewSecret() {
    std::random_device random;
    static const char* digits = "0123456789abcdef";
    std::string secret;
    // The mask keeps the low four bits of each draw, a number from 0 to 15 that picks one digit.
    for (int i = 0; i < 32; ++i)
        secret += digits[random() & 15];
    return secret;
}

// Ops that change something in a player's name: only a registered writer, proved by the
// secret issued at registration, may send them. Reads and the registration itself are open.
const std::set<std::string>& Writes() {
    // Dispatch() looks an op up here before running it. An op that writes but is missing from this
    // set would skip that check and run for callers who never registered.
    static const std::set<std::string> ops = {"UpdateAuthorDescription",
                                              "Subscribe",
                                              "Unsubscribe",
                                              "ToggleStoryLike",
                                              "StoryAddView",
                                              "AddComment",
                                              "AddSubComment",
                                              "DeleteComment",
                                              "ToggleCommentLike",
                                              "SendCommentReport",
                                              "SendStoryReport",
                                              "CreateStory",
                                              "CreateChapter",
                                              "CheckChapter",
                                              "ReleaseChapter",
                                              "PushBackChapter",
                                              "DeleteChapter",
                                              "DeleteStory",
                                              "SendStory",
                                              "ReleaseStory",
                                              "SendChapter",
                                              "SaveChanges"};
    return ops;
}

// The content a new chapter file starts with, also used when a stored chapter cannot be read.
// Heroes 0 and 1 are the two that CreateStory puts into the story's data.json.
json EmptyChapter() {
    return {{"writingDate", static_cast<int64_t>(std::time(nullptr))},
            {"heroesIds", {0, 1}},
            {"nextReplicaId", 0},
            {"nextImagesNumber", 0},
            {"replicas", json::array()}};
}

} // namespace

// Brings any seed into a shape the ops can rely on: a seed that is not an object becomes an empty
// one, and each table that is missing or not an array becomes an empty array.
ChatApi::ChatApi(fs::path contentRoot, json db) : root_(std::move(contentRoot)), db_(std::move(db)) {
    if (!db_.is_object()) db_ = json::object();
    for (const char* table : {"genres", "badWords", "authors", "stories", "chapters", "comments"})
        if (!db_.contains(table) || !db_[table].is_array()) db_[table] = json::array();
    if (!db_.contains("initData") || !db_["initData"].is_object())
        db_["initData"] = {{"commentsEnabled", true}};
    // Seeded authors keep a secret given in the seed; the others get one nobody knows.
    for (auto& author : db_["authors"]) {
        // The secret is taken out of the author's row because GetAuthor sends the whole row to
        // whoever asks. From here on it lives only in secrets_, keyed by user id.
        std::string secret = author.value("secret_token", "");
        author.erase("secret_token");
        secrets_[author.value("user_id", 0)] = secret.empty() ? NewSecret() : secret;
    }
}

// Holds the tables and the secrets. Reports, the log of saved changes, and the scripted check and
// moderation answers are not part of it. JSON keys are text, so ids are written as decimal strings
// that Restore() turns back into numbers.
json ChatApi::State() const {
    json secrets = json::object();
    for (const auto& [id, secret] : secrets_)
        secrets[std::to_string(id)] = secret;
    return {{"db", db_}, {"secrets", secrets}};
}

// A state without a db object is ignored and leaves everything as it was. Otherwise the database
// and the secrets are replaced as a whole, not merged, and an entry whose secret is empty or not
// text is dropped, which leaves that author unable to write.
void ChatApi::Restore(const json& state) {
    if (!state.is_object() || !state.contains("db") || !state["db"].is_object()) return;
    db_ = state["db"];
    for (const char* table : {"genres", "badWords", "authors", "stories", "chapters", "comments"})
        if (!db_.contains(table) || !db_[table].is_array()) db_[table] = json::array();
    secrets_.clear();
    const json secrets = state.value("secrets", json::object());
    if (!secrets.is_object()) return;
    for (const auto& [id, secret] : secrets.items())
        if (secret.is_string() && !secret.get<std::string>().empty())
            secrets_[std::atoi(id.c_str())] = secret.get<std::string>();
}

// BecomeAuthor adds a row but is not in Writes(), since a caller who is still registering has no
// secret to prove. True means the op may change something: Subscribe counts although it leaves the
// database as it is.
bool ChatApi::Changes(const std::string& op) {
    return op == "BecomeAuthor" || Writes().count(op) > 0;
}

// Works for an id with no author row too, but IsAuthor() still wants the row before it accepts the
// caller.
void ChatApi::SetSecret(int userId, std::string secret) {
    secrets_[userId] = std::move(secret);
}

// Refuses in a fixed order: the envelope and its op, then the id, then the token that has to match
// that id. The token shows who is calling; the right to write is a separate matter, settled in
// Dispatch() with secret_token.
json ChatApi::Handle(const json& envelope) {
    if (!envelope.is_object() || !envelope.contains("op") || !envelope["op"].is_string())
        return Refuse("bad request");
    const json auth = envelope.value("auth", json::object());
    if (!auth.is_object() || !auth.contains("id") || !auth["id"].is_number_integer()) return Refuse("no id");
    Caller caller{auth["id"].get<int>(), auth.value("secret_token", "")};
    // A missing token, or one that is not text, is checked as an empty string.
    const std::string token = auth.contains("open_token") && auth["open_token"].is_string()
                                  ? auth["open_token"].get<std::string>()
                                  : std::string();
    if (!Token::Check(caller.id, token)) return Refuse("bad token");
    // Args that are missing or not an object become an empty object, so the ops can look up keys
    // without testing for it.
    json args = envelope.value("args", json::object());
    if (!args.is_object()) args = json::object();
    return Dispatch(envelope["op"].get<std::string>(), args, caller);
}

// Runs one op through a chain of name tests. The order matters: the registration check comes
// first, ops that need no ownership follow, and from the ownership check on the story is known to
// exist and to belong to the caller.
json ChatApi::Dispatch(const std::string& op, const json& args, const Caller& caller) {
    // Does nothing itself: coming this far means the token was accepted.
    if (op == "Connect") return Ok();
    if (Writes().count(op) && !IsAuthor(caller)) return Refuse("not registered");

    // ---- reading
    if (op == "GetStoryList") {
        const std::string text = engine::text::toLower(Text(args, "text"));
        // Without an integer genre_id the list covers all genres. An empty search text likewise
        // filters nothing; otherwise it may stand anywhere in the name, in any case.
        const bool byGenre = args.contains("genre_id") && args["genre_id"].is_number_integer();
        std::vector<json> rows;
        for (const auto& story : db_["stories"]) {
            if (story.value("status", "") != "released") continue;
            if (byGenre && story.value("genre_id", 0) != args["genre_id"].get<int>()) continue;
            if (!text.empty() &&
                engine::text::toLower(story.value("name", "")).find(text) == std::string::npos)
                continue;
            rows.push_back(story);
        }
        // Higher ids come first. Sorting has to happen before the page is cut, or the pages would
        // not fit together.
        std::sort(rows.begin(), rows.end(), [](const json& a, const json& b) { return a["id"] > b["id"]; });
        // Negative values become 0 before the cast, which would otherwise make them huge. Offset
        // 10 with limit 5 gives rows 10 to 14, and a request without a limit gets an empty page.
        const size_t offset = static_cast<size_t>(std::max(0, Int(args, "offset")));
        const size_t limit = static_cast<size_t>(std::max(0, Int(args, "limit")));
        json page = json::array();
        for (size_t i = offset; i < rows.size() && page.size() < limit; ++i)
            page.push_back(rows[i]);
        return Ok(page);
    }
    if (op == "GetTableData") {
        json* story = Story(Int(args, "story_id"));
        return story ? Ok(*story) : Refuse("no such story");
    }
    // The row with chapter_number 0 stands for the story itself. It comes first in the full list
    // and is left out when only released chapters are wanted.
    if (op == "GetChaptersTableData") {
        const int storyId = Int(args, "story_id");
        const bool released = args.value("released", false);
        json rows = json::array();
        for (const auto& row : db_["chapters"]) {
            if (row.value("story_id", 0) != storyId) continue;
            if (released && (row.value("chapter_number", 0) == 0 || row.value("status", "") != "released"))
                continue;
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end(),
                  [](const json& a, const json& b) { return a["chapter_number"] < b["chapter_number"]; });
        return Ok(rows);
    }
    if (op == "GetMyStories") {
        json ids = json::array();
        // A caller who is not a registered writer gets an empty list, not a refusal.
        if (IsAuthor(caller))
            for (const auto& story : db_["stories"])
                if (story.value("author_id", 0) == caller.id) ids.push_back(story["id"]);
        return Ok(ids);
    }
    if (op == "GetBadWords") return Ok(db_["badWords"]);
    if (op == "GetGenres") return Ok(db_["genres"]);
    if (op == "GetInitData") return Ok(db_["initData"]);

    // ---- authors
    if (op == "GetAuthor") {
        // An unknown id is a normal answer here, with is_author false and a null author.
        json* author = Author(Int(args, "author_id"));
        return Ok({{"is_author", author != nullptr}, {"author", author ? *author : json(nullptr)}});
    }
    if (op == "BecomeAuthor") {
        const json profile = args.value("profile", json::object());
        if (!profile.is_object()) return Refuse("no profile");
        // Returned once: the game keeps it, the stand-in only compares against it.
        const std::string secret = NewSecret();
        // Each call makes a new author under a new id, whatever id the caller sent. Later writes
        // have to come with the user_id and secret returned here.
        const int id = AddAuthor(profile.value("first_name", "") + " " + profile.value("last_name", ""), secret);
        return Ok({{"user_id", id}, {"secret_token", secret}});
    }
    if (op == "UpdateAuthorDescription") {
        // Cannot be null, because the check at the top has already found this caller's row. A
        // field left out of the args is stored as empty text.
        json* author = Author(caller.id);
        (*author)["description"] = Text(args, "description");
        (*author)["socialRef"] = Text(args, "socialRef");
        return Ok();
    }
    // Accepted so the caller gets a proper answer, but nothing is stored.
    if (op == "Subscribe" || op == "Unsubscribe") return Ok();

    // ---- likes, views, comments
    if (op == "ToggleStoryLike" || op == "StoryAddView") {
        json* story = Story(Int(args, "story_id"));
        if (!story) return Refuse("no such story");
        // A like flips with each call, whereas a view is added once per caller and never taken
        // back.
        if (op == "ToggleStoryLike")
            Toggle((*story)["likes"], caller.id);
        else if (std::find((*story)["viewers"].begin(), (*story)["viewers"].end(), json(caller.id)) ==
                 (*story)["viewers"].end())
            (*story)["viewers"].push_back(caller.id);
        return Ok();
    }
    if (op == "GetComments" || op == "GetSubcomments") {
        const int storyId = Int(args, "story_id");
        // Top-level comments carry parent_id -1, and a reply carries the id of the comment it
        // answers.
        const int parent = op == "GetComments" ? -1 : Int(args, "comment_id");
        json list = json::array();
        for (const auto& comment : db_["comments"])
            if (comment.value("story_id", 0) == storyId && comment.value("parent_id", 0) == parent)
                list.push_back(comment);
        return Ok(list);
    }
    if (op == "AddComment" || op == "AddSubComment") {
        int storyId = Int(args, "story_id");
        int parent = -1;
        if (op == "AddSubComment") {
            // A reply takes its story from the parent row and not from the args, so it cannot end
            // up under another story. All use of parentRow has to come before the new comment is
            // added, since push_back may move the rows.
            json* parentRow = Comment(Int(args, "comment_id"));
            if (!parentRow) return Refuse("no such comment");
            parent = (*parentRow)["id"].get<int>();
            storyId = (*parentRow)["story_id"].get<int>();
            (*parentRow)["sub_count"] = parentRow->value("sub_count", 0) + 1;
        }
        if (!Story(storyId)) return Refuse("no such story");
        json comment = {{"id", NextId("comments", "id", 0)},
                        {"story_id", storyId},
                        {"user_id", caller.id},
                        {"parent_id", parent},
                        {"text", Text(args, "text")},
                        {"likes", json::array()},
                        {"write_dt", UtcNow()},
                        {"sub_count", 0}};
        db_["comments"].push_back(comment);
        return Ok(comment);
    }
    if (op == "DeleteComment") {
        json* comment = Comment(Int(args, "comment_id"));
        if (!comment) return Refuse("no such comment");
        // A deleted comment has user_id -1, an id IsAuthor() turns down, so it belongs to nobody
        // and cannot be deleted twice.
        if (comment->value("user_id", 0) != caller.id) return Refuse("not yours");
        (*comment)["user_id"] = -1;
        (*comment)["text"] = "";
        return Ok();
    }
    if (op == "ToggleCommentLike") {
        json* comment = Comment(Int(args, "comment_id"));
        if (!comment) return Refuse("no such comment");
        Toggle((*comment)["likes"], caller.id);
        return Ok();
    }
    if (op == "SendCommentReport" || op == "SendStoryReport") {
        // The args are kept as sent, but op and from are set afterwards, so values sent under
        // those names are overwritten.
        json report = args;
        report["op"] = op;
        report["from"] = caller.id;
        reports_.push_back(std::move(report));
        return Ok();
    }

    // ---- writing
    if (op == "CreateStory") {
        const int id = NextId("stories", "id", 0);
        const json* author = Author(caller.id);
        db_["stories"].push_back({{"id", id},
                                  {"author_id", caller.id},
                                  {"rating", 0},
                                  {"write_date", UtcNow()},
                                  {"genre_id", Int(args, "genre_id")},
                                  {"name", Text(args, "name")},
                                  {"status", "writing"},
                                  {"language", Text(args, "language")},
                                  {"version", 1},
                                  {"likes", json::array()},
                                  {"viewers", json::array()},
                                  {"x_rating", false}});
        db_["chapters"].push_back({{"story_id", id}, {"chapter_number", 0}, {"status", "writing"}});
        db_["chapters"].push_back({{"story_id", id}, {"chapter_number", 1}, {"status", "writing"}});
        (*Author(caller.id))["stories"].push_back(id);
        json data = {{"id", id},
                     {"version", 1},
                     {"name", Text(args, "name")},
                     {"description", Text(args, "description")},
                     {"authorId", caller.id},
                     {"authorName", author ? author->value("name", "") : ""},
                     {"genreId", Int(args, "genre_id")},
                     {"status", "writing"},
                     {"writingDate", UtcNow()},
                     {"language", Text(args, "language")},
                     {"heroes",
                      {{{"id", 0}, {"name", "Narrator"}, {"imageName", ""}},
                       {{"id", 1}, {"name", ""}, {"imageName", ""}}}}};
        WriteJson(StoryDir(id) / "data.json", data);
        WriteJson(StoryDir(id) / "Chapters" / "1" / "chapter.json", EmptyChapter());
        if (args.contains("poster") && args["poster"].is_object()) {
            json poster = args["poster"];
            // The name sent is replaced, so the files are always poster.jpg and small_poster.png.
            // Both get the same decoded bytes; only the extension differs.
            poster["name"] = "poster";
            WriteImage(StoryDir(id), poster, ".jpg");
            poster["name"] = "small_poster";
            WriteImage(StoryDir(id), poster, ".png");
        }
        return Ok(id);
    }

    // Every op below acts on a story of the caller's.
    const json data = args.value("data", json::object());
    // The args' own story_id wins, and without one the id inside data is used: data {"id": 7}
    // means story 7. With neither the id is 0, which NextId() never gives out.
    const int storyId =
        args.contains("story_id") ? Int(args, "story_id") : (data.is_object() ? Int(data, "id") : 0);
    if (!Owns(caller, storyId)) return Refuse("not your story");
    // Not null, since Owns() has just found the story.
    json& story = *Story(storyId);

    if (op == "CreateChapter") {
        // Numbers go on from the highest in use: rows 0, 1 and 2 give chapter 3. Gaps left by
        // deleted chapters are not filled.
        int highest = 0;
        for (const auto& row : db_["chapters"])
            if (row.value("story_id", 0) == storyId)
                highest = std::max(highest, row.value("chapter_number", 0));
        db_["chapters"].push_back(
            {{"story_id", storyId}, {"chapter_number", highest + 1}, {"status", "writing"}});
        WriteJson(StoryDir(storyId) / "Chapters" / std::to_string(highest + 1) / "chapter.json",
                  EmptyChapter());
        return Ok(highest + 1);
    }
    // The answer is whatever ScriptCheckChapter() set last; neither the chapter's text nor its
    // number is looked at.
    if (op == "CheckChapter") return Ok({{"passed", checkPassed_}, {"message", checkMessage_}});
    if (op == "ReleaseChapter" || op == "PushBackChapter") {
        const int number = Int(args, "chapter_number");
        json* row = ChapterRow(storyId, number);
        // Number 0 is the story's own row, which changes along with its chapters and not by a
        // request of its own.
        if (!row || number == 0) return Refuse("no such chapter");
        if (op == "ReleaseChapter") {
            (*row)["status"] = "in_moderation";
            // The first chapter sent for release takes the story's row along. A story already past
            // "writing" keeps its status.
            json* storyRow = ChapterRow(storyId, 0);
            if (storyRow && storyRow->value("status", "") == "writing")
                (*storyRow)["status"] = "in_moderation";
            // With "release" or "rework" the decision falls at once, within the same request. Any
            // other value leaves the chapter in moderation until SetChapterStatus() is called.
            if (moderation_ == "release") SetChapterStatus(storyId, number, "released");
            if (moderation_ == "rework")
                SetChapterStatus(storyId, number, "rework", SampleRemarks(storyId, number));
        } else {
            (*row)["status"] = "writing";
        }
        return Ok({{"story_id", storyId}, {"chapter_number", number}});
    }
    if (op == "DeleteChapter") {
        const int number = Int(args, "chapter_number");
        // Row 0 must stay, because the story's own status is kept there. Deleting a number that
        // does not exist still answers ok, and the other chapters keep their numbers.
        if (number <= 0) return Refuse("no such chapter");
        auto& rows = db_["chapters"];
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const json& r) {
                                      return r.value("story_id", 0) == storyId &&
                                             r.value("chapter_number", 0) == number;
                                  }),
                   rows.end());
        std::error_code ec;
        // The folder has to go too, since CreateChapter may give the number of a deleted last
        // chapter again. The error_code keeps a failure from throwing.
        fs::remove_all(StoryDir(storyId) / "Chapters" / std::to_string(number), ec);
        return Ok();
    }
    if (op == "DeleteStory") {
        // Removes the rows whose key holds this story's id. It erases from the stories table as
        // well, so the reference story must not be used after these calls.
        auto drop = [storyId](json& table, const char* key) {
            table.erase(std::remove_if(table.begin(), table.end(),
                                       [&](const json& r) { return r.value(key, 0) == storyId; }),
                        table.end());
        };
        drop(db_["chapters"], "story_id");
        drop(db_["comments"], "story_id");
        drop(db_["stories"], "id");
        if (json* author = Author(caller.id)) {
            auto& ids = (*author)["stories"];
            ids.erase(std::remove(ids.begin(), ids.end(), json(storyId)), ids.end());
        }
        std::error_code ec;
        // NextId() can hand the id of the newest story out again once its row is gone, so old
        // files left here would turn up in the next story.
        fs::remove_all(StoryDir(storyId), ec);
        return Ok();
    }
    // Both ops do the same: store the header as sent and copy name, genre and language into the
    // row that the story list reads. Neither one changes the status.
    if (op == "SendStory" || op == "ReleaseStory") {
        if (!data.is_object()) return Refuse("no story data");
        json header = data;
        // Set after copying data, so a header cannot name another story or another author.
        header["id"] = storyId;
        header["authorId"] = caller.id;
        story["name"] = header.value("name", "");
        story["genre_id"] = header.value("genreId", 0);
        story["language"] = header.value("language", "");
        WriteJson(StoryDir(storyId) / "data.json", header);
        if (args.contains("poster") && args["poster"].is_object()) {
            json poster = args["poster"];
            poster["name"] = "poster";
            WriteImage(StoryDir(storyId), poster, ".jpg");
            poster["name"] = "small_poster";
            WriteImage(StoryDir(storyId), poster, ".png");
        }
        return Ok();
    }
    if (op == "SendChapter" || op == "SaveChanges") {
        const int number = Int(args, "chapter_number");
        if (number <= 0 || !ChapterRow(storyId, number)) return Refuse("no such chapter");
        const fs::path chapterDir = StoryDir(storyId) / "Chapters" / std::to_string(number);
        // SendChapter replaces the header and the whole chapter file, while SaveChanges applies a
        // list of edits to the stored chapter.
        if (op == "SendChapter") {
            if (!data.is_object() || !args.contains("chapter") || !args["chapter"].is_object())
                return Refuse("no chapter");
            json header = data;
            header["id"] = storyId;
            header["authorId"] = caller.id;
            WriteJson(StoryDir(storyId) / "data.json", header);
            WriteJson(chapterDir / "chapter.json", args["chapter"]);
        } else {
            // The edits are noted exactly as sent, including any that are skipped below.
            savedChanges_.push_back({{"story_id", storyId},
                                     {"chapter_number", number},
                                     {"changes", args.value("changes", json::array())}});
            std::ifstream in(chapterDir / "chapter.json");
            // A missing or broken file parses to a discarded value, and the edits then start from
            // an empty chapter.
            json chapter = json::parse(in, nullptr, false);
            if (!chapter.is_object()) chapter = EmptyChapter();
            json& replicas = chapter["replicas"];
            if (!replicas.is_array()) replicas = json::array();
            for (const auto& change : args.value("changes", json::array())) {
                if (!change.is_object() || !change.contains("replica") || !change["replica"].is_object())
                    continue;
                const json& replica = change["replica"];
                // The two fallbacks differ, -1 here and -2 for stored rows, so a replica without
                // an id never matches another without one.
                const int id = Int(replica, "id", -1);
                // Searched again for each edit, because adding or erasing a replica invalidates
                // the iterator.
                auto same = std::find_if(replicas.begin(), replicas.end(),
                                         [id](const json& r) { return r.value("id", -2) == id; });
                const std::string action = Text(change, "action");
                // Edits apply in order, and one that does not fit is skipped: with ids 1 and 2
                // stored, new 3, changes 2 and delete 1 leave 2 and 3, while new 2 or delete 9
                // would do nothing.
                if (action == "new" && same == replicas.end())
                    replicas.push_back(replica);
                else if (action == "changes" && same != replicas.end())
                    *same = replica;
                else if (action == "delete" && same != replicas.end())
                    replicas.erase(same);
            }
            WriteJson(chapterDir / "chapter.json", chapter);
        }
        // Hero pictures are shared by the story's chapters, chapter pictures stay in the chapter's
        // folder. An entry WriteImage() turns down is skipped and the op still answers ok.
        for (const auto& image : args.value("hero_images", json::array()))
            WriteImage(StoryDir(storyId) / "Heroes", image, ".jpg");
        for (const auto& image : args.value("chapter_images", json::array()))
            WriteImage(chapterDir / "Images", image, ".jpg");
        return Ok();
    }
    // Reached only when the caller owns the story named in the request; otherwise an unknown op
    // has already been refused by the ownership check.
    return Refuse("unknown op " + op);
}

// Sets a moderation result and returns false if the chapter has no row. Number 0 changes the story
// itself. Releasing any other chapter also releases the story, which is what makes it appear in
// GetStoryList, whereas "rework" touches the chapter alone.
bool ChatApi::SetChapterStatus(int storyId, int chapterNumber, const std::string& status,
                               const std::vector<std::pair<int, std::string>>& remarks) {
    json* row = ChapterRow(storyId, chapterNumber);
    if (!row) return false;
    (*row)["status"] = status;
    if (chapterNumber == 0) {
        if (json* story = Story(storyId)) (*story)["status"] = status;
    } else if (status == "released") {
        if (json* storyRow = ChapterRow(storyId, 0)) (*storyRow)["status"] = status;
        if (json* story = Story(storyId)) (*story)["status"] = status;
    }
    // The file is replaced as a whole. Without remarks nothing is written, so one from an earlier
    // round stays.
    if (!remarks.empty()) {
        json feedback = {{"comments", json::array()}};
        for (const auto& [id, text] : remarks)
            feedback["comments"].push_back({{"id", id}, {"comment", text}});
        const fs::path dir = chapterNumber == 0
                                 ? StoryDir(storyId)
                                 : StoryDir(storyId) / "Chapters" / std::to_string(chapterNumber);
        WriteJson(dir / "moderation_feedback.json", feedback);
    }
    return true;
}

// Attaches the fixed remarks to the first replicas of type "text", at most one each. With text 4,
// a picture, then text 6 and 7, the remarks go to 4 and 6. A chapter that cannot be read gives
// none.
std::vector<std::pair<int, std::string>> ChatApi::SampleRemarks(int storyId, int chapterNumber) const {
    if (chapterNumber == 0) return {{0, "Tell a little more about the story in its description."}};
    std::ifstream in(StoryDir(storyId) / "Chapters" / std::to_string(chapterNumber) / "chapter.json");
    const json chapter = json::parse(in, nullptr, false);
    static const char* const kRemarks[] = {"Check the spelling of this line.",
                                           "This line gives away the ending too early."};
    std::vector<std::pair<int, std::string>> remarks;
    if (!chapter.is_object() || !chapter.contains("replicas") || !chapter["replicas"].is_array())
        return remarks;
    for (const auto& replica : chapter["replicas"]) {
        if (remarks.size() == std::size(kRemarks)) break;
        // The list's size is also the index of the next remark, so the loop has to stop once it
        // equals the number of remarks.
        if (replica.is_object() && replica.value("type", "") == "text")
            remarks.emplace_back(Int(replica, "id"), kRemarks[remarks.size()]);
    }
    return remarks;
}

// The floor of 1000 makes 1001 the first id in an empty table. The row and the secret are added
// together, since IsAuthor() needs both.
int ChatApi::AddAuthor(const std::string& name, const std::string& secret) {
    const int id = NextId("authors", "user_id", 1000);
    db_["authors"].push_back({{"user_id", id},
                              {"stories", json::array()},
                              {"baned", json::array()},
                              {"name", name},
                              {"description", ""},
                              {"socialRef", ""}});
    secrets_[id] = secret;
    return id;
}

// Holds for each later CheckChapter, whatever the story, until it is set again.
void ChatApi::ScriptCheckChapter(bool passed, std::string message) {
    checkPassed_ = passed;
    checkMessage_ = std::move(message);
}

// Returns null when there is no such story. The pointer leads into the table itself, so writing
// through it changes the database.
json* ChatApi::Story(int storyId) {
    for (auto& story : db_["stories"])
        if (story.value("id", 0) == storyId) return &story;
    return nullptr;
}

json* ChatApi::ChapterRow(int storyId, int chapterNumber) {
    // The fallback is -1 so that a row without a number is not taken for row 0, the story's own.
    for (auto& row : db_["chapters"])
        if (row.value("story_id", 0) == storyId && row.value("chapter_number", -1) == chapterNumber)
            return &row;
    return nullptr;
}

json* ChatApi::Comment(int commentId) {
    for (auto& comment : db_["comments"])
        if (comment.value("id", 0) == commentId) return &comment;
    return nullptr;
}

json* ChatApi::Author(int userId) {
    for (auto& author : db_["authors"])
        if (author.value("user_id", 0) == userId) return &author;
    return nullptr;
}

// Needs a secret that matches the one stored for the id, and an author row. The id -1 is turned
// down because it marks the author of a deleted comment.
bool ChatApi::IsAuthor(const Caller& caller) {
    if (caller.id == -1 || caller.secret.empty()) return false;
    auto secret = secrets_.find(caller.id);
    return secret != secrets_.end() && secret->second == caller.secret && Author(caller.id);
}

bool ChatApi::Owns(const Caller& caller, int storyId) {
    json* story = Story(storyId);
    return story && story->value("author_id", 0) == caller.id && IsAuthor(caller);
}

// One above the highest value in use, or above the floor: ids 1, 2 and 5 give 6, and an empty
// table with floor 0 gives 1. Once row 5 is removed the next id is 3, so ids can come back.
int ChatApi::NextId(const char* table, const char* key, int floor) {
    int highest = floor;
    for (const auto& row : db_[table])
        highest = std::max(highest, row.value(key, 0));
    return highest + 1;
}

fs::path ChatApi::StoryDir(int storyId) const {
    return root_ / "Data" / "Stories" / std::to_string(storyId);
}

// Creates missing folders and replaces the whole file. Failures are not reported, so the op
// answers ok even if nothing reached the disk.
void ChatApi::WriteJson(const fs::path& file, const json& value) const {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << value.dump(1);
}

// Writes the decoded bytes as they are, with no check or conversion of the picture format. Returns
// false, before creating any folder, for a name PlainName() rejects or for data that is empty or
// not base64.
bool ChatApi::WriteImage(const fs::path& folder, const json& image, const std::string& ext) const {
    if (!image.is_object()) return false;
    const std::string name = Text(image, "name");
    if (!PlainName(name)) return false;
    auto bytes = engine::base64::decode(Text(image, "base64"));
    if (!bytes || bytes->empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The name holds no dot or slash, so the file lands directly in the folder and its extension
    // comes from the caller alone.
    std::ofstream(folder / (name + ext), std::ios::binary | std::ios::trunc) << *bytes;
    return true;
}

} // namespace backend
