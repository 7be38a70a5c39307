#pragma once
// Plain records of one web request and its outcome.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// How a request ended. Only ConnectionError means "the network could not be reached".
enum class HttpOutcome {
    Success,
    ConnectionError, // no connection, refused, time-out, bad address, forced offline
    HttpError,       // the server answered with a status of 400 or more
    DataError,       // the reply could not be taken in (e.g. a body over the size cap)
};

const char* toString(HttpOutcome outcome);

struct HttpHeader {
    std::string name;
    std::string value;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET"; // GET, POST or PUT
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
    // Unset: the client's defaults.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> totalTimeout;
    std::optional<std::size_t> maxBodyBytes;
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    long status = 0;   // 0 when no reply arrived
    std::string error; // empty on success
    std::string body;  // the reply's bytes, also for HTTP errors

    bool ok() const { return outcome == HttpOutcome::Success; }
    std::vector<std::uint8_t> bytes() const { return {body.begin(), body.end()}; }
};

} // namespace engine
