/*
 * Subscribes to the connector's failure event under the owner and hides the loading view when the
 * failed operation is in the given list.
 */
#include "chat/RequestWaits.h"

#include "chat/LoadingView.h"
#include "chat/SocketConnector.h"

#include <algorithm>

void HideSpinnerWhenFails(engine::Component& owner, std::vector<std::string> ops) {
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    api->onRequestFailed.add(owner, [ops = std::move(ops)](const std::string& op) {
        if (std::find(ops.begin(), ops.end(), op) == ops.end()) return;
        if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
    });
}
