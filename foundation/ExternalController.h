#pragma once
// The connection check: whether the internet can really be reached, by fetching a page of a
// well-known site. The last answer is kept process-wide for the start-up sequence to wait
// on. Only a connection error counts as "no connection": any reply, even an HTTP error
// status, means the network is there.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>

namespace engine {
class HttpClient;
}

enum class ConnectionResult : int { None = 0, InProgress = 1, ConnectionSuccess = 2, ConnectionError = 3 };

class ExternalController : public engine::Component {
  public:
    static inline ConnectionResult connectionResult = ConnectionResult::None;

    // Set by the app: the client the probe goes through (polled by the frame loop), the
    // probe address (plain HTTP), and the device's reachability (the device module's
    // answer when empty).
    static inline engine::HttpClient* http = nullptr;
    static inline std::string probeUrl;
    static inline std::function<bool()> isReachable;

    // The probe with the shared waiting pop-up; `action` (may be empty) gets true when a
    // reply came and false on a connection error. The caller starts the routine.
    static engine::Routine CheckInternetConnection(std::function<void(bool)> action);
    // The same probe with its own waiting unit and without the result field. The events
    // must outlive the routine.
    static engine::Routine CheckInternetConnection(engine::Event<>& succsess, engine::Event<>& error);

    static bool IsReachable();
    static void ResetForTests();
};

ENGINE_REGISTER_COMPONENT(ExternalController, engine::Component, "ExternalController");
