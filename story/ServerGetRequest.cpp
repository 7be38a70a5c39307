/*
 * Fetches one text, either from the packaged catalogue or over HTTP, and passes the outcome to one
 * of two handlers, either of which may be empty.
 */
#include "story/ServerGetRequest.h"

#include "engine/core/Pending.h"
#include "engine/net/HttpClient.h"
#include "story/StoryContentLinks.h"

namespace {

// The parameters are taken by value because the coroutine lives on after StartAsync returns, when
// references to the caller's arguments could dangle.
engine::Routine getText(std::string url, ServerGetRequest::ResultHandler onResult,
                        ServerGetRequest::ErrorHandler onError) {
    auto& links = StoryContentLinks::Current();
    if (!links.http) {
        if (onError) onError("stories.json no HTTP client");
        co_return;
    }
    engine::Pending<engine::HttpResponse> reply;
    engine::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = links.maxCatalogueBytes;
    links.http->send(request, [reply](const engine::HttpResponse& r) mutable { reply.complete(r); });
    engine::HttpResponse response = co_await reply;
    if (response.ok()) {
        if (onResult) onResult(response.body);
    } else if (onError) {
        onError("stories.json " + response.error);
    }
}

} // namespace

void ServerGetRequest::StartAsync(engine::Component& host, const std::string& url, ResultHandler onResult,
                                  ErrorHandler onError) {
    auto& links = StoryContentLinks::Current();
    if (links.LocalCatalogue) {
        // The handler runs before StartAsync returns here, and a missing text source gives it an
        // empty text rather than an error.
        if (onResult) onResult(links.localCatalogueText ? links.localCatalogueText() : std::string());
        return;
    }
    host.startRoutine(getText(url, std::move(onResult), std::move(onError)));
}
