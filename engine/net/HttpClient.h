#pragma once
// Non-blocking HTTP(S) requests, polled once a frame. Any number may be in flight;
// completion handlers run only inside poll(), on the thread that calls it, never inside
// the call that started the request. Only http and https URLs are accepted, TLS peers are
// always verified, redirects are followed up to a bound, and reply bodies are capped.
#include "engine/net/HttpTypes.h"
#include "engine/net/Reachability.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpClient {
  public:
    using RequestId = std::uint64_t;
    using Completion = std::function<void(const HttpResponse&)>;

    struct Options {
        std::chrono::milliseconds connectTimeout{15000};
        std::chrono::milliseconds totalTimeout{30000};
        std::size_t maxBodyBytes = 256u << 20;
        long maxRedirects = 8;
    };

    HttpClient();
    explicit HttpClient(Options options);
    // Drops every request still in flight without calling its handler.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const Options& options() const { return options_; }
    // Applies to requests started afterwards.
    void setOptions(const Options& options) { options_ = options; }

    RequestId send(HttpRequest request, Completion done);
    RequestId get(std::string url, Completion done, std::vector<HttpHeader> headers = {});
    // Sends the fields url-encoded ("application/x-www-form-urlencoded").
    RequestId postForm(std::string url, const FormFields& fields, Completion done,
                       std::vector<HttpHeader> headers = {});
    // Sends the body as it stands; "Content-Type: application/json" unless headers name one.
    RequestId postJson(std::string url, std::string json, std::vector<HttpHeader> headers, Completion done);
    RequestId put(std::string url, std::string body, std::vector<HttpHeader> headers, Completion done);

    // Download progress 0..1 of a request in flight (0 while the length is unknown);
    // 1 for a request that has finished or is unknown.
    float progress(RequestId id) const;
    bool isPending(RequestId id) const;
    std::size_t pendingCount() const { return transfers_.size(); }

    // Ends the request; its handler is never called.
    void abort(RequestId id);
    void abortAll();

    // Moves every transfer on and calls the handlers of those that ended. A handler that
    // throws is logged and the rest still run.
    void poll();

    // While forced offline every request, including those in flight, ends as a connection
    // error without touching the network, and reachability() is None.
    void setForcedOffline(bool offline);
    bool forcedOffline() const { return forcedOffline_; }
    Reachability reachability() const;

    // Expires when the client is destroyed, so a holder of a request id can tell the id
    // no longer means anything.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

  private:
    struct Transfer;

    void finishEarly(Transfer& transfer, HttpOutcome outcome, std::string error);
    void detach(Transfer& transfer);
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* user);

    Options options_;
    void* multi_ = nullptr; // CURLM*
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    RequestId nextId_ = 1;
    bool forcedOffline_ = false;
    std::shared_ptr<const void> lifetime_ = std::make_shared<char>(0);
};

} // namespace engine
