#pragma once
// The local stand-in for every server the game talks to: it serves a content folder
// (versions, catalogue, bundles, card pictures), the time endpoint and the cloud-save
// REST calls, on loopback only. Tests run it in-process on an ephemeral port and script
// replies per path; the demo runs it as the `backend` program.
#include "engine/base/Result.h"
#include "tools/backend/SocialRoutes.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct Options {
    std::string contentDir;      // served as the site root
    std::string host = "127.0.0.1";
    int port = 0;                // 0: any free port
    std::string fixedTime;       // "TimeApi/" answers this text; empty: the current UTC time
    std::string savesDatabase;   // SQLite file for cloud saves; empty: kept in memory
    bool verbose = false;        // one line per request on stdout
    SocialStandIn social;        // how the social network's stand-in answers
    std::string country = "GB";  // the country code the IP-geolocation stand-in ("/json") answers
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;
    std::map<std::string, std::string> headers;
    std::string body;
    int status = 0;
};

// A reply that replaces what the server would answer on one path.
struct ScriptedReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::chrono::milliseconds delay{0};
};

class Server {
public:
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and starts serving on a thread of its own; returns the bound port.
    engine::Result<int> start();
    void stop();
    int port() const;
    std::string baseUrl() const; // "http://127.0.0.1:<port>/"

    // Changes how the social network's stand-in answers from now on.
    void setSocial(SocialStandIn social);
    // Changes the country code "/json" answers from now on.
    void setCountry(std::string code);

    void script(const std::string& path, ScriptedReply reply);
    void unscript(const std::string& path);

    std::vector<RecordedRequest> requests() const;
    size_t countRequests(const std::string& pathPrefix) const;
    void clearRequests();

    // Cloud saves stored so far, by server id.
    std::optional<std::string> storedSave(int serverId) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace backend
