#pragma once
// The chat backend's side of the stand-in: it answers the chat request envelopes
//   {"op", "seq", "auth": {"id", "sub_id", "open_token", "secret_token"}, "args"}
// with {"ok": true, "result": ...} or {"ok": false, "error": ...}, keeps the rows (stories,
// chapters, comments, authors) in memory, seeded from the content folder's "db.json", and
// writes what authors upload into the content tree it serves, so that a story written
// through the API can be read back through the content server. Not thread-safe: the
// server serialises calls.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace backend {

class ChatApi {
  public:
    // `contentRoot` is the writable tree the content server serves.
    ChatApi(std::filesystem::path contentRoot, nlohmann::json db);

    nlohmann::json Handle(const nlohmann::json& envelope);

    // Test and demo controls: the moderators' decision on a chapter (0: the story row), with
    // their remarks written as its "moderation_feedback.json" when given.
    // Releasing a chapter also releases its story, so that readers find it.
    bool SetChapterStatus(int storyId, int chapterNumber, const std::string& status,
                          const std::vector<std::pair<int, std::string>>& remarks = {});
    // Remarks of the kind moderators write: on the story's description (chapter 0), or on
    // the first text lines of a chapter, paired with their line ids.
    std::vector<std::pair<int, std::string>> SampleRemarks(int storyId, int chapterNumber) const;
    // What the moderators do with every chapter sent to them from now on: "release",
    // "rework" (with the sample remarks) or "" (nothing: it waits in moderation).
    void SetModeration(std::string decision) { moderation_ = std::move(decision); }
    void ScriptCheckChapter(bool passed, std::string message);
    // Gives an author a known secret, so that a test can write as a seeded author.
    void SetSecret(int userId, std::string secret);
    // Registers an author holding `secret`, as becoming one does; answers the new user id.
    int AddAuthor(const std::string& name, const std::string& secret);
    // Reports received so far (comment and story reports), as their args.
    const std::vector<nlohmann::json>& Reports() const { return reports_; }
    // Change lists of released chapters received so far ("SaveChanges" args), in order.
    const std::vector<nlohmann::json>& SavedChanges() const { return savedChanges_; }
    const nlohmann::json& Db() const { return db_; }
    // What a later run restores: the rows and the secrets issued so far.
    nlohmann::json State() const;
    void Restore(const nlohmann::json& state);
    // The op may change what State() holds.
    static bool Changes(const std::string& op);

  private:
    struct Caller {
        int id = -1;
        std::string secret;
    };

    nlohmann::json Dispatch(const std::string& op, const nlohmann::json& args, const Caller& caller);

    nlohmann::json* Story(int storyId);
    nlohmann::json* ChapterRow(int storyId, int chapterNumber);
    nlohmann::json* Comment(int commentId);
    nlohmann::json* Author(int userId);
    // The caller wrote the story and holds the secret it became an author with.
    bool Owns(const Caller& caller, int storyId);
    // A registered author who sends the secret issued at registration (never empty; never
    // the unregistered id -1).
    bool IsAuthor(const Caller& caller);
    int NextId(const char* table, const char* key, int floor);

    std::filesystem::path StoryDir(int storyId) const;
    void WriteJson(const std::filesystem::path& file, const nlohmann::json& value) const;
    // A picture sent as Base64 text under a plain name ("hero_1", "image_0").
    bool WriteImage(const std::filesystem::path& folder, const nlohmann::json& image,
                    const std::string& ext) const;

    std::filesystem::path root_;
    nlohmann::json db_;
    std::map<int, std::string> secrets_;
    bool checkPassed_ = true;
    std::string checkMessage_;
    std::string moderation_;
    std::vector<nlohmann::json> reports_;
    std::vector<nlohmann::json> savedChanges_;
};

} // namespace backend
