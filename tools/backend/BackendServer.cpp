/*
 * Serves the game's HTTP calls from one in-process server: files from a content folder, the time,
 * a login token, cloud saves, the player's country, and the reward and social routes. The
 * constructor registers the routes, start() binds the port and runs the listen loop on a second
 * thread, and stop() ends it. A request first meets the scripted replies, then the routes in the
 * order they were added, and its outcome is logged just before the answer goes out. Handlers run
 * on the HTTP library's worker threads, so the log, the scripts and the country code share one
 * mutex.
 */
#include "tools/backend/BackendServer.h"
#include "tools/backend/ContentFiles.h"

#include "tools/backend/RewardRoutes.h"
#include "tools/backend/SaveStore.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace backend {
namespace fs = std::filesystem;

namespace {

// The one save slot: /login hands this id out and authorised() accepts no other.
constexpr int kServerId = 1;
// 8 << 20 is 8 * 1048576 = 8388608 bytes, measured on the whole request body and not on the save
// text inside it.
constexpr size_t kMaxSaveBytes = 8 << 20;

// Gives text of the form YYYY-MM-DDTHH:MM:SSZ. Those 20 characters and the terminator fit the
// buffer, and gmtime_r fills a local struct, so worker threads can call this at the same time.
std::string utcNowText() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Draws 32 hex digits of 4 bits each, 128 random bits in all.
std::string randomToken() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token;
    for (int i = 0; i < 32; ++i) token += "0123456789abcdef"[digit(device)];
    return token;
}


} // namespace

// Members are built in declaration order, and saves and social read options in the initialiser
// list, so options has to stay declared ahead of them.
struct Server::Impl {
    Options options;
    httplib::Server http;
    std::thread thread;
    int port = 0;
    // Made once per server object, so each login gets the same token and it stays valid as long as
    // the object lives.
    std::string token = randomToken();
    SaveStore saves;
    SocialState social;

    mutable std::mutex mutex;
    std::vector<RecordedRequest> log;
    std::map<std::string, ScriptedReply> scripted;

    explicit Impl(Options o) : options(std::move(o)), saves(options.savesDatabase), social(options.social) {}

    // Looks up the exact path, without the query. The reply is returned as a copy, so the lock is
    // free again before the caller sleeps through the reply's delay.
    std::optional<ScriptedReply> scriptFor(const std::string& path) {
        std::lock_guard lock(mutex);
        auto it = scripted.find(path);
        if (it == scripted.end()) return std::nullopt;
        return it->second;
    }

    void record(const httplib::Request& req, const httplib::Response& res) {
        RecordedRequest entry{req.method, req.path, "", {}, req.body, res.status};
        std::string query;
        // The query is rebuilt from the parsed parameters, so it comes out decoded and in key
        // order: ?b=2&a=1 is logged as a=1&b=2.
        for (const auto& [key, value] : req.params) query += (query.empty() ? "" : "&") + key + "=" + value;
        entry.query = query;
        // A header sent more than once keeps only its last value here.
        for (const auto& [key, value] : req.headers) entry.headers[key] = value;
        if (options.verbose)
            std::printf("%s %s%s%s -> %d\n", req.method.c_str(), req.path.c_str(), query.empty() ? "" : "?",
                        query.c_str(), res.status);
        std::fflush(stdout);
        std::lock_guard lock(mutex);
        log.push_back(std::move(entry));
    }

    // Needs the token from /login as the bare header value, with no scheme in front, and the id
    // from the path to be the one slot, so /api/v1/save/2 is refused even with the right token.
    bool authorised(const httplib::Request& req, const std::string& idText) {
        return req.get_header_value("Authorization") == token && idText == std::to_string(kServerId);
    }

    void routes() {
        // Runs ahead of the routes, so a script can replace any path, known or not, whatever the
        // method. Handled ends the routing here; the post-routing step still logs the request.
        http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            auto reply = scriptFor(req.path);
            if (!reply) return httplib::Server::HandlerResponse::Unhandled;
            if (reply->delay.count() > 0) std::this_thread::sleep_for(reply->delay);
            res.status = reply->status;
            res.set_content(reply->body, reply->contentType);
            return httplib::Server::HandlerResponse::Handled;
        });
        // Recorded before the reply is written, so a client that has its answer always finds
        // its request in the log.
        http.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) { record(req, res); });

        http.Get("/TimeApi/", [this](const httplib::Request&, httplib::Response& res) {
            const std::string time = options.fixedTime.empty() ? utcNowText() : options.fixedTime;
            res.set_content(nlohmann::json{{"datetime", time}}.dump(), "application/json");
        });

        http.Post("/login", [this](const httplib::Request&, httplib::Response& res) {
            nlohmann::json reply = {{"message", {{"Authorization", token}, {"server_id", kServerId}}}};
            res.set_content(reply.dump(), "application/json");
        });

        http.Post(R"(/api/v1/save/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!authorised(req, req.matches[1])) {
                res.status = 401;
                res.set_content(R"({"error":"unauthorised"})", "application/json");
                return;
            }
            // With nothing stored, message stays an empty object, so a missing save shows as an
            // absent key with status 200 and not as an error.
            nlohmann::json message = nlohmann::json::object();
            if (auto save = saves.load(kServerId)) message["save"] = *save;
            res.set_content(nlohmann::json{{"message", message}}.dump(), "application/json");
        });

        http.Put(R"(/api/v1/save/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!authorised(req, req.matches[1])) {
                res.status = 401;
                res.set_content(R"({"error":"unauthorised"})", "application/json");
                return;
            }
            // With exceptions off, a malformed body parses to a discarded value, which is not an
            // object and ends in the 400 below.
            auto body = nlohmann::json::parse(req.body, nullptr, false);
            if (req.body.size() > kMaxSaveBytes || !body.is_object() || !body.contains("save") ||
                !body["save"].is_string()) {
                res.status = 400;
                res.set_content(R"({"error":"bad save"})", "application/json");
                return;
            }
            saves.store(kServerId, body["save"].get<std::string>());
            res.set_content("{}", "application/json");
        });

        // The IP-geolocation service's stand-in: the player's place, in the country it was told.
        http.Get("/json", [this](const httplib::Request&, httplib::Response& res) {
            std::string country;
            {
                // Copied out under the lock because setCountry() may change it while the server
                // runs.
                std::lock_guard lock(mutex);
                country = options.country;
            }
            nlohmann::json reply = {{"ip", "127.0.0.1"},          {"city", "Localhost"},
                                    {"region", "Loopback"},       {"country", country},
                                    {"postal", "00000"},          {"timezone", "Etc/UTC"}};
            res.set_content(reply.dump(), "application/json");
        });

        // The older game server's save report: a form with one field "data".
        http.Post("/api/index.php", [](const httplib::Request& req, httplib::Response& res) {
            // Answers 200 either way; a form without the field gets an empty body.
            res.set_content(req.has_param("data") ? "result=success" : "", "text/plain");
        });

        addRewardRoutes(http);
        addSocialRoutes(http, social);
        // Matches any GET path, and routes are tried in the order they were added, so it has to
        // stay last or it would hide the ones after it.
        http.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            auto path = contentPath(options.contentDir, req.path);
            std::error_code error;
            // Folders and missing files get the same 404 as a path contentPath() gives nothing
            // for, and the error_code keeps a failed lookup from throwing.
            if (!path || !fs::is_regular_file(*path, error)) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            std::ifstream in(*path, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            res.set_content(std::move(bytes), contentType(*path));
        });
    }
};

Server::Server(Options options) : impl_(std::make_unique<Impl>(std::move(options))) { impl_->routes(); }

Server::~Server() { stop(); }

// Fails before any thread is started when the saves database did not open or the port cannot be
// bound. With port 0 the system chooses, and the number returned is the one really bound.
engine::Result<int> Server::start() {
    if (!impl_->saves.ok()) return engine::fail("cannot open the saves database: " + impl_->saves.error());
    int port = impl_->options.port == 0 ? impl_->http.bind_to_any_port(impl_->options.host)
                                         : (impl_->http.bind_to_port(impl_->options.host, impl_->options.port)
                                                ? impl_->options.port
                                                : -1);
    if (port <= 0) return engine::fail("cannot bind " + impl_->options.host + ":" + std::to_string(impl_->options.port));
    impl_->port = port;
    impl_->thread = std::thread([this] { impl_->http.listen_after_bind(); });
    // listen_after_bind flips is_running() as it enters its loop; wait for that, bounded.
    for (int i = 0; i < 1000 && !impl_->http.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

// May be called again, as the destructor does: once joined, the thread is no longer joinable and
// the call returns at once. Held sign-ins are released first because join() waits for the listen
// loop, which waits for its running handlers.
void Server::stop() {
    if (!impl_->thread.joinable()) return;
    impl_->social.release(); // a sign-in held without an answer lets go
    impl_->http.stop();
    impl_->thread.join();
}

int Server::port() const { return impl_->port; }

std::string Server::baseUrl() const { return "http://" + impl_->options.host + ":" + std::to_string(impl_->port) + "/"; }

void Server::setSocial(SocialStandIn social) { impl_->social.set(std::move(social)); }

void Server::setCountry(std::string code) {
    std::lock_guard lock(impl_->mutex);
    impl_->options.country = std::move(code);
}

// Replaces an earlier script for the same path and answers each request to it until unscript().
void Server::script(const std::string& path, ScriptedReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripted[path] = std::move(reply);
}

void Server::unscript(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripted.erase(path);
}

std::vector<RecordedRequest> Server::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

// rfind at position 0 tests only the start of the path: "/api" counts /api/v1/save/1 but not
// /json, and an empty prefix counts the whole log.
size_t Server::countRequests(const std::string& pathPrefix) const {
    std::lock_guard lock(impl_->mutex);
    size_t count = 0;
    for (const auto& request : impl_->log)
        if (request.path.rfind(pathPrefix, 0) == 0) ++count;
    return count;
}

void Server::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

std::optional<std::string> Server::storedSave(int serverId) const { return impl_->saves.load(serverId); }

} // namespace backend
