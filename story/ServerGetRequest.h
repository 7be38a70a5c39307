#pragma once
// One GET of a text (the catalogue), run as a routine of a host component so that its
// reply arrives in the frame loop. Bodies are capped; the error text starts with
// "stories.json ".
#include "engine/core/Component.h"

#include <functional>
#include <string>

class ServerGetRequest {
  public:
    using ResultHandler = std::function<void(const std::string& text)>;
    using ErrorHandler = std::function<void(const std::string& error)>;

    // With the local-catalogue switch on, the result is the packaged catalogue text at once.
    static void StartAsync(engine::Component& host, const std::string& url, ResultHandler onResult,
                           ErrorHandler onError);
};
