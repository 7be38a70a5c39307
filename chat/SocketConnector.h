#pragma once
// The client of the chat backend's request API. Each request files its callback where the
// reply will look for it (a keyed map, a single slot that the latest request of its kind
// replaces, or a multicast event) and posts one JSON envelope
//   {"op", "seq", "auth": GetAuthData(), "args"}
// to `apiUrl`; the reply {"ok": true, "result": ...} reaches the callback on the main thread.
// A request that fails (no connection, status 400 or more, {"ok": false}, a result that is
// not the record expected) calls no callback and raises `onRequestFailed` with the op name;
// one that has a reply also raises `onWaitedRequestFailed`, so that the mode can take its
// spinner down. Every request names the story it is about.
#include "accounts/Social_TempSocialApiData.h"
#include "accounts/Token.h"
#include "chat/ChatSaveData.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Texture.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
}

class SocketConnector : public engine::Component {
  public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    template <class... A> using Callback = std::function<void(A...)>;
    using TableList = std::vector<StoryModel::TableData>;
    using ChapterRows = std::vector<StoryModel::ChapterTableData>;
    using Comments = std::vector<StoryModel::Comment>;
    using Images = std::map<std::string, SpritePtr>;

    // A picture sent as text.
    struct Base64Image {
        std::string name;
        std::string base64;
        template <class V> void Fields(V& v) {
            v("name", name);
            v("base64", base64);
        }
    };

    static inline SocketConnector* Instance = nullptr;

    // The request API's address (setting "chatApiUrl") and the client that carries it.
    std::string apiUrl;
    engine::HttpClient* http = nullptr;

    bool isOpen = false;
    std::unique_ptr<Token> token;
    std::map<int, Callback<TableList>> onResiveStoryListDic;
    int onResiveStoryListDicKey = 0;
    engine::Event<const ChapterRows&> onResiveChapterTable;
    engine::Event<const ChapterRows&> onResiveReleasedChapterTable;
    engine::Event<const std::vector<std::string>&> onResiveFilesList;
    std::map<int, Callback<bool, const StoryModel::Author&>> onResiveAuthor;
    std::map<int, Callback<const StoryModel::TableData&>> onResiveTableData;
    Callback<const std::vector<StoryModel::BadWord>&> onReciveBadWords;
    Callback<const std::vector<StoryModel::Genre>&> onReciveGenres;
    Callback<const ChatStories::InitData&> onInitData;
    engine::Event<> onConnect;
    Callback<int> onBecomeAuthorSoccess;
    Callback<int> onCreateStorySoccess;
    Callback<int> onCreateChapterSoccess;
    Callback<const std::vector<int>&> onReciveMyStoriess;
    Callback<int, int> onPushBackChapterSoccess;
    Callback<int, int> onReleaseSoccess;
    std::map<int, Callback<bool, const std::string&>> onChapterChecked;
    Callback<const Comments&> onReciveComments;
    Callback<const Comments&> onResiveSubcomments;
    Callback<const StoryModel::Comment&> onCommentAdded;
    Callback<> onCommentDelete;
    Callback<> onStoryDeleted;

    // Raised with the op name of each request that got no usable reply.
    engine::Event<const std::string&> onRequestFailed;
    // The same, for requests whose reply a caller waits for.
    engine::Event<const std::string&> onWaitedRequestFailed;

    SocketConnector();
    ~SocketConnector() override;

    // A new token, `isOpen` false, then the op "Connect"; its success is OnConnection.
    void Init();
    void Connect() { Init(); }
    void OnConnection();
    // {"id", "sub_id", "open_token", "secret_token"} of the social module's user now.
    nlohmann::json GetAuthData();

    void GetStoryList(int limit, int offset, Callback<TableList> callback);
    void GetStoryList(int limit, int offset, int genreId, Callback<TableList> callback);
    void GetStoryList(int limit, int offset, const std::string& text, Callback<TableList> callback);
    void GetStoryList(int limit, int offset, int genreId, const std::string& text,
                      Callback<TableList> callback);
    void GetTableData(int storyId, Callback<const StoryModel::TableData&> callback);
    // The callback hears the reply to this request only (rows of that story); subscribers of
    // the two events hear every reply of their kind.
    void GetChaptersTableData(int storyId, bool released, Callback<const ChapterRows&> callback);
    void GetMyStories(Callback<const std::vector<int>&> callback);
    void GetAuthor(int authorId, Callback<bool, const StoryModel::Author&> callback);
    void GetComments(int storyId, Callback<const Comments&> callback);
    void GetSubcomments(int storyId, int commentId, Callback<const Comments&> callback);
    void AddComment(int storyId, const std::string& text, Callback<const StoryModel::Comment&> callback);
    void AddSubComment(int commentId, const std::string& text, Callback<const StoryModel::Comment&> callback);
    void DeleteComment(int commentID, Callback<> callback);
    // The reply carries the new id and the secret issued with it; the secret goes into the
    // social user record (saved with it, never logged) before the callback gets the id.
    void BecomeAuthor(const Social_TempSocialApiData& profile, Callback<int> callback);
    void GetBadWords(Callback<const std::vector<StoryModel::BadWord>&> callback);
    void GetInitData(Callback<const ChatStories::InitData&> callback);
    void GetGenres(Callback<const std::vector<StoryModel::Genre>&> callback);
    void CreateStory(int genreId, const std::string& name, const std::string& description,
                     const std::string& language, SpritePtr poster, Callback<int> callback);
    void CreateChapter(int storyId, Callback<int> callback);
    void CheckChapter(int storyId, int chapterNumber, Callback<bool, const std::string&> callback);
    void ReleaseChapter(int storyId, int chapterNumber, Callback<int, int> callback);
    void PushBackChapter(int storyId, int chapterNumber, Callback<int, int> callback);
    void DeleteStory(int storyId, Callback<> callback);

    // No reply expected.
    // `stored` (optional) runs once the backend took the chapter.
    void SendChapter(const StoryModel::Data& data, const StoryModel::ChapterData& chapter, int chapterNumber,
                     const Images& heroImages, const Images& chapterImages, Callback<> stored = {});
    void SaveChanges(int storyId, int chapterNumber, const std::vector<StoryModel::Changes>& changes,
                     const Images& heroImages, const Images& chapterImages, Callback<> stored = {});
    void SendStory(const StoryModel::Data& data, SpritePtr poster);
    void ReleaseStory(const StoryModel::Data& data);
    void DeleteChapter(int storyId, int chapterNumber);
    void UpdateAuthorDescription(const std::string& description, const std::string& socialRef);
    void Subscribe(int authorId);
    void Unsubscribe(int authorId);
    void ToggleStoryLike(int storyId);
    void StoryAddView(int storyId);
    void SendCommentReport(int commentId);
    void ToggleCommentLike(int commentId);
    void SendStoryReport(int storyId, const std::string& reportText, SpritePtr screenshot);

    // A sprite as a JPG picture in Base64 text; empty for none.
    static std::string ToBase64Jpg(const SpritePtr& sprite);

  private:
    using ReplyFn = std::function<bool(const nlohmann::json& result)>;
    // Posts the envelope from a routine of this component. `reply` gets the result and is
    // false when it is not the record expected; `dropWaiting` takes the request's entry out
    // of its map when no reply will come.
    void Send(const std::string& op, nlohmann::json args, ReplyFn reply = {},
              std::function<void()> dropWaiting = {});
    engine::Routine Post(std::string op, std::string body, ReplyFn reply, std::function<void()> dropWaiting,
                         std::shared_ptr<bool> started);
    void Failed(const std::string& op, bool waited);
    void StoryList(int limit, int offset, std::optional<int> genreId, const std::string& text,
                   Callback<TableList> callback);
    void CommentRequest(const std::string& op, nlohmann::json args,
                        Callback<const StoryModel::Comment&> callback);
    void ChapterMove(const std::string& op, int storyId, int chapterNumber, Callback<int, int>& slot,
                     Callback<int, int> callback);
    // Single slots hear only the reply to the latest request of their kind.
    uint64_t Latest(const std::string& kind);
    bool IsLatest(const std::string& kind, uint64_t seq) const;
    template <class... A> static Callback<A...> Join(Callback<A...> first, Callback<A...> second) {
        if (!first) return second;
        if (!second) return first;
        return [first = std::move(first), second = std::move(second)](A... args) {
            first(args...);
            second(args...);
        };
    }

    std::map<std::pair<int, bool>, std::vector<Callback<const ChapterRows&>>> chapterRowRequests_;
    std::map<std::string, uint64_t> latestSeq_;
    uint64_t seq_ = 0;
    uint64_t connectSerial_ = 0;
};
