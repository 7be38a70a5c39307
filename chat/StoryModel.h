#pragma once
// The chat mode's server records: story and chapter files of the content server and the
// rows of the chat backend. Field names are the JSON keys (snake case in backend rows,
// lower camel case in story files), misspellings included.
#include <cstdint>
#include <string>
#include <vector>

struct StoryModel {
    // The same four names serve stories and chapters.
    struct Status {
        static constexpr const char* Writing = "writing";
        static constexpr const char* InModeration = "in_moderation";
        static constexpr const char* Released = "released";
        static constexpr const char* Rework = "rework";
    };

    // A story's header ("data.json").
    struct Data {
        struct Hero {
            int id = 0; // 0 narration, 1 main hero
            std::string name;
            std::string imageName; // "hero_" + id; empty: no picture of its own

            template <class V> void Fields(V& v) {
                v("id", id);
                v("name", name);
                v("imageName", imageName);
            }
        };

        int id = 0;
        int version = 0;
        std::string name;
        std::string description;
        int authorId = 0;
        std::string authorName;
        int genreId = 0;
        std::string status;
        std::string writingDate;
        std::string language;
        std::vector<Hero> heroes;

        template <class V> void Fields(V& v) {
            v("id", id);
            v("version", version);
            v("name", name);
            v("description", description);
            v("authorId", authorId);
            v("authorName", authorName);
            v("genreId", genreId);
            v("status", status);
            v("writingDate", writingDate);
            v("language", language);
            v("heroes", heroes);
        }
    };

    // One chapter's content ("chapter.json"; also what the editor sends).
    struct ChapterData {
        struct Replica {
            int id = 0;
            int author = 0;   // hero id of the speaker
            std::string type; // "text" or "image"
            std::string text;
            std::string imageName; // "image_0", ...

            template <class V> void Fields(V& v) {
                v("id", id);
                v("author", author);
                v("type", type);
                v("text", text);
                v("imageName", imageName);
            }
        };

        int64_t writingDate = 0; // seconds since 1970
        std::vector<int> heroesIds;
        int nextReplicaId = 0;
        int nextImagesNumber = 0;
        std::vector<Replica> replicas;

        template <class V> void Fields(V& v) {
            v("writingDate", writingDate);
            v("heroesIds", heroesIds);
            v("nextReplicaId", nextReplicaId);
            v("nextImagesNumber", nextImagesNumber);
            v("replicas", replicas);
        }
    };

    // One edit of a released chapter.
    struct Changes {
        std::string action; // "new", "changes" or "delete"
        ChapterData::Replica replica;

        Changes() = default;
        Changes(std::string action_, ChapterData::Replica replica_)
            : action(std::move(action_)), replica(std::move(replica_)) {}

        template <class V> void Fields(V& v) {
            v("action", action);
            v("replica", replica);
        }
    };

    // The backend's catalogue row of one story.
    struct TableData {
        int id = 0;
        int author_id = 0;
        int rating = 0;
        std::string write_date;
        int genre_id = 0;
        std::string name;
        std::string status;
        std::string language;
        int version = 0;
        std::vector<int> likes;
        std::vector<int> viewers;
        bool x_rating = false;

        template <class V> void Fields(V& v) {
            v("id", id);
            v("author_id", author_id);
            v("rating", rating);
            v("write_date", write_date);
            v("genre_id", genre_id);
            v("name", name);
            v("status", status);
            v("language", language);
            v("version", version);
            v("likes", likes);
            v("viewers", viewers);
            v("x_rating", x_rating);
        }
    };

    // The backend's row of one chapter; row 0 carries the story's own status.
    struct ChapterTableData {
        int story_id = 0;
        int chapter_number = 0;
        std::string status;

        template <class V> void Fields(V& v) {
            v("story_id", story_id);
            v("chapter_number", chapter_number);
            v("status", status);
        }
    };

    struct Comment {
        int id = 0;
        int story_id = 0;
        int user_id = 0;   // -1: deleted
        int parent_id = 0; // -1: top level
        std::string text;
        std::vector<int> likes;
        std::string write_dt;
        int sub_count = 0;

        bool IsDeleted() const { return user_id == -1; }

        template <class V> void Fields(V& v) {
            v("id", id);
            v("story_id", story_id);
            v("user_id", user_id);
            v("parent_id", parent_id);
            v("text", text);
            v("likes", likes);
            v("write_dt", write_dt);
            v("sub_count", sub_count);
        }
    };

    // Moderators' remarks ("moderation_feedback.json").
    struct ModerationFeedback {
        struct Comments {
            int id = 0; // the replica concerned
            std::string comment;

            template <class V> void Fields(V& v) {
                v("id", id);
                v("comment", comment);
            }
        };

        std::vector<Comments> comments;

        template <class V> void Fields(V& v) { v("comments", comments); }
    };

    struct Genre {
        int id = 0;
        std::string name; // a localisation key
        std::string image_name;

        template <class V> void Fields(V& v) {
            v("id", id);
            v("name", name);
            v("image_name", image_name);
        }
    };

    struct BadWord {
        int id = 0;
        std::string word;

        template <class V> void Fields(V& v) {
            v("id", id);
            v("word", word);
        }
    };

    struct Author {
        int user_id = 0;
        std::vector<int> stories;
        std::vector<int> baned;
        std::string name;
        std::string description;
        std::string socialRef;

        template <class V> void Fields(V& v) {
            v("user_id", user_id);
            v("stories", stories);
            v("baned", baned);
            v("name", name);
            v("description", description);
            v("socialRef", socialRef);
        }
    };
};
