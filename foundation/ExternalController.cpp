/*
 * Tests the connection by sending one HTTP request to the probe address and reporting whether
 * anything answered. Both probes are coroutines that show a waiting unit, suspend until the reply
 * comes, hide the unit and then report. The callback form first asks the device and records its
 * progress in the shared connectionResult, while the event form goes straight to the request and
 * leaves that field alone. The client and the address must be set before a probe starts; without a
 * client the answer is "not reached".
 */
#include "foundation/ExternalController.h"

#include "engine/device/Device.h"
#include "engine/netawait/HttpAwait.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/UnitLinks.h"
#include "foundation/WaitingPopUpHandler.h"


namespace {

bool IsConnectionError(const engine::HttpResponse& reply) {
    return reply.outcome == engine::HttpOutcome::ConnectionError;
}

// Looks the shared pop-up up again instead of keeping a pointer, since it may be gone by the time
// the reply arrives.
void HideWaitingPopUp() {
    if (WaitingPopUpHandler* waiting = WaitingPopUpHandler::waitingPopUp.get()) waiting->Hide();
}

} // namespace

bool ExternalController::IsReachable() {
    if (isReachable) return isReachable();
    return engine::Device::instance().reachability() != engine::NetworkReachability::None;
}

void ExternalController::ResetForTests() {
    connectionResult = ConnectionResult::None;
    http = nullptr;
    probeUrl.clear();
    isReachable = nullptr;
}

engine::Routine ExternalController::CheckInternetConnection(std::function<void(bool)> action) {
    // Set before the first suspension, so code polling the field does not take an older result for
    // this probe's.
    connectionResult = ConnectionResult::InProgress;
    if (!IsReachable()) {
        // With no network at all the probe ends here, before a pop-up is made or a request sent.
        connectionResult = ConnectionResult::ConnectionError;
        if (action) action(false);
        co_return;
    }
    if (!WaitingPopUpHandler::waitingPopUp) {
        try {
            if (WaitingPopUpHandler* waiting =
                    WaitingPopUpHandler::CreateWaitingPopUp(AnimationType::Loader, UnitLinks::PopUpParent()))
                waiting->Show();
        } catch (const std::exception& e) {
            OwnDebug::LogError(e.what()); // no waiting template: the probe goes on without it
        }
    }
    bool reached = false;
    if (http) {
        engine::HttpCall call(*http, engine::HttpRequest{.url = probeUrl});
        const engine::HttpResponse reply = co_await call;
        reached = !IsConnectionError(reply);
        if (!reached) OwnDebug::Log("CheckInternetConnection: " + reply.error);
    } else {
        OwnDebug::LogError("CheckInternetConnection: no HTTP client");
    }
    HideWaitingPopUp();
    // The result is stored before the callback runs, so `action` already reads the final value.
    connectionResult = reached ? ConnectionResult::ConnectionSuccess : ConnectionResult::ConnectionError;
    if (action) action(reached);
}

engine::Routine ExternalController::CheckInternetConnection(engine::Event<>& succsess,
                                                            engine::Event<>& error) {
    Page* waiting = nullptr;
    try {
        waiting = PrefabFactory::CreateUnitPage(UIUnitsNames::Waiting, PrefabFactory::parentPopUp());
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
    // The page may be destroyed while the request runs, so after the wait it is reached through
    // this reference and not through the raw pointer. A failed creation leaves it null, and the
    // probe goes on without a page.
    engine::Ref<Page> waitingRef(waiting);
    bool reached = false;
    if (http) {
        engine::HttpCall call(*http, engine::HttpRequest{.url = probeUrl});
        const engine::HttpResponse reply = co_await call;
        reached = !IsConnectionError(reply);
    }
    if (Page* w = waitingRef.get()) w->Hide();
    if (reached)
        succsess.invoke();
    else
        error.invoke();
}
