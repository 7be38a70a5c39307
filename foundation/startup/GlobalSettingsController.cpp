/*
 * Downloads a catalogue in a routine and keeps the parsed result, which can be written back as
 * indented JSON. A missing client, a failed reply or an unreadable body leaves the earlier data in
 * place, and only the unreadable body is logged. Until a download succeeds, the written text is
 * "null" unless data was set elsewhere.
 */
#include "foundation/startup/GlobalSettingsController.h"

#include "engine/json/Json.h"
#include "engine/netawait/HttpAwait.h"
#include "foundation/OwnDebug.h"
#include "foundation/startup/GameServices.h"


void GlobalSettingsController::LoadActualData() {
    startRoutine([this] { return Download(); });
}

engine::Routine GlobalSettingsController::Download() {
    engine::HttpClient* http = GameServices::Current().http;
    if (!http) co_return;
    engine::HttpCall call(*http, engine::HttpRequest{.url = url});
    const engine::HttpResponse reply = co_await call;
    if (!reply.ok()) co_return;
    auto read = ReadServerStoriesJSONData(reply.body);
    if (!read) {
        OwnDebug::LogError("catalogue inspector: " + read.error());
        co_return;
    }
    data = std::move(read.value());
}

std::string GlobalSettingsController::GenerateJSON() const {
    return data ? engine::json::writeIndented(*data) : std::string("null");
}
