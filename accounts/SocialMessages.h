#pragma once
// The JSON bodies the social network and its plug-in send: a profile read, the native
// side's sign-in and profile messages, and the group-membership answer.
#include <cstdint>
#include <string>
#include <vector>

// One user of a "users.get" reply.
struct VkUser {
    int64_t id = 0;
    std::string first_name;
    std::string last_name;
    std::string photo_100;

    template <class V> void Fields(V& v) {
        v("id", id);
        v("first_name", first_name);
        v("last_name", last_name);
        v("photo_100", photo_100);
    }
};

struct VkUsersResponse {
    std::vector<VkUser> response;
    template <class V> void Fields(V& v) { v("response", response); }
};

// The native side's profile of the signed-in user.
struct AuthInfo {
    std::string first_name;
    int id = 0;
    std::string last_name;
    std::string photo_100;

    template <class V> void Fields(V& v) {
        v("first_name", first_name);
        v("id", id);
        v("last_name", last_name);
        v("photo_100", photo_100);
    }
};

struct AuthInfoResponse {
    std::vector<AuthInfo> response;
    template <class V> void Fields(V& v) { v("response", response); }
};

struct InGroupResponse {
    int response = 0; // 1: a member
    template <class V> void Fields(V& v) { v("response", response); }
};
