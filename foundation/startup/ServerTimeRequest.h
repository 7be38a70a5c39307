#pragma once
// The trusted-time service's fallback: the game server's plain-HTTP time page, whose reply
// {"time": Unix seconds} becomes milliseconds since 1900-01-01. Errors are "timeout" (10 s
// of scaled time), the request's error text, or "parse error".
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Component;
}

struct JSON_ServerTime {
    float time = 0;
};

class ServerTimeRequest {
  public:
    static constexpr double TimeoutSeconds = 10.0;
    // Milliseconds from 1900-01-01 to 1970-01-01.
    static constexpr int64_t Ms1900To1970 = 2208988800000LL;

    // Starts the request as a routine of `host` (the game controller).
    static void StartAsync(engine::Component& host, const std::string& url,
                           std::function<void(int64_t)> handler,
                           std::function<void(const std::string&)> err_handler);
    static engine::Routine Request(std::string url, std::function<void(int64_t)> handler,
                                   std::function<void(const std::string&)> err_handler);
    // The page's reply as milliseconds since 1900; none when it does not read.
    static std::optional<int64_t> ParseReply(const std::string& body);
};
