/*
 * Serves fixed routes from a background thread and records each request for the test to inspect.
 * The constructor registers the routes, binds the port and only then starts the listening thread,
 * so url() is usable as soon as construction ends. Route handlers call record() before they reply
 * or wait, which lets a test see a hit while the reply is still held. Handlers and the test thread
 * share the last request and the gate flag under one mutex, while the hit count is atomic.
 */
#pragma once
// A real HTTP server on an ephemeral 127.0.0.1 port for the client tests. Slow routes
// wait on a gate that the test opens (or that opens by itself after two seconds), so the
// server always stops promptly.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer {
  public:
    struct Seen {
        std::string method, path, body;
        // Header names compare without regard to case, and repeated headers are all kept.
        std::multimap<std::string, std::string, httplib::detail::ci> headers;
        std::map<std::string, std::string> form;
    };

    LoopbackServer() {
        server_.Get("/ok", [this](const auto& req, auto& res) {
            record(req);
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [this](const auto& req, auto& res) {
            record(req);
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server_.Get("/slow", [this](const auto& req, auto& res) {
            record(req);
            waitForGate();
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [this](const auto& req, auto& res) {
            record(req);
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'b'),
                            "application/octet-stream");
        });
        server_.Get("/chunked", [this](const auto& req, auto& res) {
            record(req);
            size_t n = std::stoul(req.get_param_value("n"));
            res.set_chunked_content_provider("application/octet-stream",
                                             [n](size_t offset, httplib::DataSink& sink) {
                                                 // The offset is the number of bytes sent so far. For
                                                 // n = 50000 the provider writes twelve chunks of
                                                 // 4096 and one of 848, then ends the stream.
                                                 if (offset >= n) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(std::min<size_t>(4096, n - offset), 'c');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        server_.Get("/stream", [this](const auto& req, auto& res) {
            record(req);
            res.set_content_provider(kStreamLength, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call, at offset 0, sends 100000 bytes at
                                         // once; the second starts at 100000 and waits for the
                                         // gate. The full length is announced up front, so the
                                         // client can work out its progress.
                                         if (offset >= kStreamLength / 2) waitForGate();
                                         std::string half(kStreamLength / 2, 's');
                                         return sink.write(half.data(), half.size());
                                     });
        });
        server_.Get("/redirect", [this](const auto& req, auto& res) {
            record(req);
            res.set_redirect("/ok");
        });
        server_.Get("/loop", [this](const auto& req, auto& res) {
            record(req);
            // Redirects to itself, so only the client's own limit ends the chain.
            res.set_redirect("/loop");
        });
        server_.Get("/to-ftp", [this](const auto& req, auto& res) {
            record(req);
            res.set_redirect("ftp://127.0.0.1/file");
        });
        // Despite its name it returns a fixed reply; what was sent is read through last().
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("{\"ok\":true}", "application/json");
        };
        server_.Post("/echo", echo);
        server_.Put("/echo", echo);

        // One request per connection, so a held route never starves a small worker pool.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~LoopbackServer() {
        // Held handlers must be released first, or stopping would wait for their time-out. The
        // thread must be joined before its member is destroyed, since destroying a joinable
        // std::thread ends the program.
        openGate();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // The gate never closes again: later requests to the held routes pass straight through.
    void openGate() {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
        gate_.notify_all();
    }
    int hits() const { return hits_; }
    // Returns a copy made under the lock, because a worker may overwrite the record at any moment.
    Seen last() const {
        std::lock_guard lock(mutex_);
        return last_;
    }

    // Must be even: /stream sends it as two equal halves, and an odd value would leave one byte
    // over and trigger a third, oversized write.
    static constexpr size_t kStreamLength = 200000;

  private:
    void record(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        ++hits_;
        last_.method = req.method;
        last_.path = req.path;
        last_.body = req.body;
        last_.headers = {req.headers.begin(), req.headers.end()};
        // Without this, fields of an earlier request would linger. For a repeated name, the last
        // value wins.
        last_.form.clear();
        for (const auto& [k, v] : req.params)
            last_.form[k] = v;
    }
    void waitForGate() {
        std::unique_lock lock(mutex_);
        // The predicate ignores spurious wake-ups and returns at once if the gate is already open.
        // The result is not used, so after two seconds the handler carries on as if it had been
        // opened.
        gate_.wait_for(lock, std::chrono::seconds(2), [this] { return gateOpen_; });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool gateOpen_ = false;
    std::atomic<int> hits_{0};
    Seen last_;
};
