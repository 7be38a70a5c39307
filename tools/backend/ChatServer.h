#pragma once
// The stand-in for the chat content server and the chat request API, on loopback only:
// GETs are served from a working copy of a chat content folder, and POST "/api" takes
// the request envelopes (ChatApi). Tests run it in-process on an ephemeral port; the demo
// runs it from the `backend` program on port 3013.
#include "engine/base/Result.h"
#include "tools/backend/ChatApi.h"

#include <memory>
#include <string>
#include <vector>

namespace backend {

struct ChatOptions {
    std::string contentDir; // the sample chat content, with its "db.json"; copied, never written
    std::string workDir;    // the served, writable copy; empty: a fresh temporary folder
    // Where the rows and issued secrets are kept from one run to the next; empty: memory only.
    std::string stateFile;
    std::string host = "127.0.0.1";
    int port = 0; // 0: any free port
    bool verbose = false;
    std::string moderation; // ChatApi::SetModeration
};

class ChatServer {
  public:
    explicit ChatServer(ChatOptions options);
    ~ChatServer();
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    engine::Result<int> start();
    void stop();
    int port() const;
    std::string baseUrl() const; // "http://127.0.0.1:<port>/"
    std::string apiUrl() const;  // baseUrl() + "api"
    std::string workDir() const;

    // Replaces the reply of one GET path ("/Data/Stories/1/data.json"), or of every request
    // envelope ("/api").
    void script(const std::string& path, int status, std::string body);
    // GET paths asked for so far, in order.
    std::vector<std::string> requestedPaths() const;
    // Ops received so far, in order.
    std::vector<std::string> receivedOps() const;

    // Runs `f` on the API state, serialised with the requests.
    template <class F> auto withApi(F f) {
        auto lock = lockApi();
        return f(api());
    }

  private:
    struct Impl;
    std::shared_ptr<void> lockApi();
    ChatApi& api();
    std::unique_ptr<Impl> impl_;
};

} // namespace backend
