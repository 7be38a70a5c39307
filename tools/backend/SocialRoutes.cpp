/*
 * Answers the sign-in, profile, membership and photo requests from the settings held in
 * SocialState. A login that succeeds stores a fresh token there, and the two method routes look
 * that token up before they do anything else. Handlers take a copy of the settings by get, so a
 * set between requests shows in the next answer. The routes keep a reference to the state, which
 * must outlive the server.
 */
#include "tools/backend/SocialRoutes.h"

#include "tools/backend/RewardRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <random>

namespace backend {
namespace {

// Each digit carries four random bits, so the 40 digits of a token make 160.
std::string randomHex(int digits) {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string out;
    for (int i = 0; i < digits; ++i) out += "0123456789abcdef"[digit(device)];
    return out;
}

void json(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// "a=1&b=2" into its pairs (percent-decoded).
std::map<std::string, std::string> formFields(const std::string& body) {
    std::map<std::string, std::string> out;
    size_t start = 0;
    // For "a=1&b=2" the first round ends at 3 and restarts at 4, the second ends at 7 and leaves
    // start at 8, past the end. A part without "=" is skipped, and a repeated key keeps its last
    // value.
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string part = body.substr(start, end - start);
        const size_t eq = part.find('=');
        if (eq != std::string::npos)
            out[httplib::detail::decode_url(part.substr(0, eq), true)] =
                httplib::detail::decode_url(part.substr(eq + 1), true);
        start = end + 1;
    }
    return out;
}

bool authorised(const httplib::Request& req, const SocialState& state, httplib::Response& res) {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // rfind from position 0 can match at the start alone, so this is a prefix test. A missing
    // header reads as empty and fails it.
    if (header.rfind(prefix, 0) == 0 && state.knows(header.substr(prefix.size()))) return true;
    json(res, 401, {{"error", {{"error_code", 5}, {"error_msg", "User authorization failed"}}}});
    return false;
}

} // namespace

void SocialState::set(SocialStandIn standIn) {
    std::lock_guard lock(mutex_);
    standIn_ = std::move(standIn);
}

SocialStandIn SocialState::get() const {
    std::lock_guard lock(mutex_);
    return standIn_;
}

std::string SocialState::issueToken() {
    std::string token = randomHex(40);
    std::lock_guard lock(mutex_);
    tokens_.insert(token);
    return token;
}

bool SocialState::knows(const std::string& token) const {
    std::lock_guard lock(mutex_);
    return tokens_.count(token) > 0;
}

void SocialState::waitForRelease() {
    std::unique_lock lock(mutex_);
    // The predicate covers wake-ups without a cause and a release that came before the wait.
    // stopping_ is not set back, so a sign-in after release returns at once; without a release the
    // wait ends after fifteen minutes.
    released_.wait_for(lock, std::chrono::minutes(15), [this] { return stopping_; });
}

void SocialState::release() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Notified after the lock is dropped, so a woken waiter can take the mutex straight away.
    released_.notify_all();
}

void addSocialRoutes(httplib::Server& http, SocialState& state) {
    http.Post("/social/login", [&state](const httplib::Request&, httplib::Response& res) {
        const SocialStandIn standIn = state.get();
        switch (standIn.signIn) {
        case SocialStandIn::SignIn::Succeed:
            json(res, 200, {{"user_id", standIn.userId}, {"access_token", state.issueToken()}});
            return;
        case SocialStandIn::SignIn::Fail:
            json(res, 401, {{"error", "the player refused the sign-in"}});
            return;
        case SocialStandIn::SignIn::Never:
            state.waitForRelease();
            json(res, 503, {{"error", "stopped"}});
            return;
        }
    });

    http.Post("/social/method/users.get", [&state](const httplib::Request& req, httplib::Response& res) {
        if (!authorised(req, state, res)) return;
        const SocialStandIn standIn = state.get();
        const auto fields = formFields(req.body);
        auto ids = fields.find("user_ids");
        nlohmann::json users = nlohmann::json::array();
        // The field must be exactly the one id; any other text, a list included, gets status 200
        // with an empty array.
        if (ids != fields.end() && ids->second == std::to_string(standIn.userId)) {
            // Built from the Host header, so the photo is fetched by the same address the client
            // used for this call.
            const std::string photo =
                "http://" + req.get_header_value("Host") + "/social/photo/" + std::to_string(standIn.userId) + ".png";
            users.push_back({{"id", standIn.userId},
                             {"first_name", standIn.firstName},
                             {"last_name", standIn.lastName},
                             {"photo_100", photo}});
        }
        json(res, 200, {{"response", users}});
    });

    http.Post("/social/method/execute.inGroup", [&state](const httplib::Request& req, httplib::Response& res) {
        if (!authorised(req, state, res)) return;
        json(res, 200, {{"response", state.get().member ? 1 : 0}});
    });

    http.Get(R"(/social/photo/([0-9]+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(pngPicture("photo" + std::string(req.matches[1]), 100, 100), "image/png");
    });
}

} // namespace backend
