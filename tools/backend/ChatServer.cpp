/*
 * Runs an HTTP listener on its own thread in front of a ChatApi and a folder of content files.
 * Construction fills the folder, seeds and restores the rows and registers the routes; start()
 * then binds and launches the listener, and stop() ends and joins it. Two mutexes split the shared
 * state: apiMutex covers the API and the files it writes, logMutex covers the request logs and the
 * scripted replies. The routes take them one after the other and never hold both, so there is no
 * lock order to keep.
 */
#include "tools/backend/ChatServer.h"
#include "tools/backend/ContentFiles.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace backend {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxEnvelopeBytes = 16 << 20;

fs::path FreshFolder() {
    std::random_device rd;
    fs::path dir =
        fs::temp_directory_path() / ("stories-chat-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

// A missing file gives an empty object. Text that does not parse gives nlohmann's discarded value,
// since the last argument turns exceptions off.
nlohmann::json ReadDb(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in, nullptr, false);
}

} // namespace

struct ChatServer::Impl {
    ChatOptions options;
    fs::path work;
    bool ownsWork = false;
    std::unique_ptr<ChatApi> api;
    httplib::Server http;
    std::thread thread;
    int port = 0;

    std::mutex apiMutex;
    mutable std::mutex logMutex;
    std::vector<std::string> paths;
    std::vector<std::string> ops;
    // Exact request path to status and body; guarded by logMutex like the two logs.
    std::map<std::string, std::pair<int, std::string>> scripted;

    explicit Impl(ChatOptions o) : options(std::move(o)) {
        ownsWork = options.workDir.empty();
        work = ownsWork ? FreshFolder() : fs::path(options.workDir);
        std::error_code ec;
        fs::create_directories(work, ec);
        // Content files overwrite their namesakes in a reused workDir, while files found only
        // there stay. This has to come before ReadDb, which reads the "db.json" that was just
        // copied.
        if (!options.contentDir.empty())
            fs::copy(options.contentDir, work,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        api = std::make_unique<ChatApi>(work, ReadDb(work / "db.json"));
        if (!options.stateFile.empty() && fs::exists(options.stateFile))
            api->Restore(ReadDb(options.stateFile));
        api->SetModeration(options.moderation);
        routes();
    }

    // Written whole to a side file, then moved over the old one.
    void keepState() {
        if (options.stateFile.empty()) return;
        const fs::path file(options.stateFile);
        const fs::path temp = file.string() + ".tmp";
        {
            // The inner scope closes the stream before the rename below. When a write has failed,
            // the early return leaves the previous state file in place.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << api->State().dump();
            if (!out) return;
        }
        std::error_code ec;
        fs::rename(temp, file, ec);
    }

    ~Impl() {
        // Only a folder made by FreshFolder() is deleted; one named in the options outlives the
        // server.
        if (ownsWork) {
            std::error_code ec;
            fs::remove_all(work, ec);
        }
    }

    void routes() {
        http.Post("/api", [this](const httplib::Request& req, httplib::Response& res) {
            // A body over 16 MiB (16 << 20 = 16,777,216 bytes) is not parsed and becomes null;
            // malformed JSON becomes a discarded value. Both still reach Handle, with an empty op
            // in the log.
            nlohmann::json envelope = req.body.size() > kMaxEnvelopeBytes
                                          ? nlohmann::json()
                                          : nlohmann::json::parse(req.body, nullptr, false);
            const std::string op =
                envelope.is_object() && envelope.contains("op") && envelope["op"].is_string()
                    ? envelope["op"].get<std::string>()
                    : "";
            {
                std::lock_guard lock(logMutex);
                // A scripted "/api" answers before Handle, so the rows stay as they were, but the
                // op is still logged.
                if (auto it = scripted.find(req.path); it != scripted.end()) {
                    ops.push_back(op);
                    res.status = it->second.first;
                    res.set_content(it->second.second, "application/json");
                    return;
                }
            }
            nlohmann::json reply;
            {
                std::lock_guard lock(apiMutex);
                reply = api->Handle(envelope);
                // Saved under the same lock as the change, so no other request can alter the rows
                // between Handle and State(). Refused requests and ops that change nothing skip
                // the write.
                if (reply.value("ok", false) && ChatApi::Changes(op)) keepState();
            }
            {
                std::lock_guard lock(logMutex);
                ops.push_back(op);
            }
            if (options.verbose)
                std::printf("chat api %s -> %s\n", op.c_str(), reply.value("ok", false) ? "ok" : "refused");
            res.set_content(reply.dump(), "application/json");
        });
        http.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(logMutex);
                // Logged before any lookup, so scripted replies and 404s appear in
                // requestedPaths() too.
                paths.push_back(req.path);
                if (auto it = scripted.find(req.path); it != scripted.end()) {
                    res.status = it->second.first;
                    res.set_content(it->second.second, "application/octet-stream");
                    return;
                }
            }
            if (options.verbose) std::printf("chat GET %s\n", req.path.c_str());
            auto path = contentPath(work, req.path);
            std::error_code error;
            if (!path || req.path == "/db.json" || !fs::is_regular_file(*path, error)) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            std::lock_guard lock(apiMutex); // uploads write the same files
            std::ifstream in(*path, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            res.set_content(std::move(bytes), contentType(*path));
        });
    }
};

ChatServer::ChatServer(ChatOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

ChatServer::~ChatServer() {
    stop();
}

engine::Result<int> ChatServer::start() {
    const auto& o = impl_->options;
    // Binding happens on the calling thread, so a port already in use is reported as a failure
    // here, and the real port is known before the listener starts.
    int port = o.port == 0 ? impl_->http.bind_to_any_port(o.host)
                           : (impl_->http.bind_to_port(o.host, o.port) ? o.port : -1);
    if (port <= 0) return engine::fail("cannot bind " + o.host + ":" + std::to_string(o.port));
    impl_->port = port;
    impl_->thread = std::thread([this] { impl_->http.listen_after_bind(); });
    // Waits for the listener to report that it runs, with at most 1000 sleeps of 1 ms so that a
    // listener that never comes up cannot block the caller forever.
    for (int i = 0; i < 1000 && !impl_->http.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

void ChatServer::stop() {
    // Makes a second call, or a call without a successful start(), do nothing. The destructor
    // relies on this, and on the join, because destroying a joinable std::thread terminates the
    // program.
    if (!impl_->thread.joinable()) return;
    impl_->http.stop();
    impl_->thread.join();
}

int ChatServer::port() const {
    return impl_->port;
}

std::string ChatServer::baseUrl() const {
    // The port is 0 until start() has succeeded, so the URL is usable only after that.
    return "http://" + impl_->options.host + ":" + std::to_string(impl_->port) + "/";
}

std::string ChatServer::apiUrl() const {
    return baseUrl() + "api";
}

std::string ChatServer::workDir() const {
    return impl_->work.string();
}

void ChatServer::script(const std::string& path, int status, std::string body) {
    // Takes effect from the next request, also while the server runs; scripting the same path
    // again replaces the earlier reply.
    std::lock_guard lock(impl_->logMutex);
    impl_->scripted[path] = {status, std::move(body)};
}

std::vector<std::string> ChatServer::requestedPaths() const {
    std::lock_guard lock(impl_->logMutex);
    return impl_->paths;
}

std::vector<std::string> ChatServer::receivedOps() const {
    std::lock_guard lock(impl_->logMutex);
    return impl_->ops;
}

std::shared_ptr<void> ChatServer::lockApi() {
    // The shared_ptr holds no object; its deleter runs even for a null pointer and unlocks when
    // the last copy goes. That must happen on the locking thread and while the server still
    // exists. Code run through withApi must not wait for an unscripted "/api" request to this
    // server, as that request waits for this same mutex.
    impl_->apiMutex.lock();
    return std::shared_ptr<void>(nullptr, [this](void*) { impl_->apiMutex.unlock(); });
}

ChatApi& ChatServer::api() {
    return *impl_->api;
}

} // namespace backend
