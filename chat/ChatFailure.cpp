/*
 * Turns a failed request into what the player sees, skipping the loading view or the toast when
 * that widget has no live instance.
 */
#include "chat/ChatFailure.h"

#include "chat/LoadingView.h"
#include "chat/Tost.h"
#include "foundation/Localiz.h"

namespace ChatStories {

void ShowFailure() {
    if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
    if (Tost* toast = Tost::Instance.get()) toast->Show(Localiz::G("chat_request_failed"));
}

bool IsBackgroundOp(const std::string& op) {
    return op == "Connect" || op == "GetBadWords" || op == "GetInitData";
}

} // namespace ChatStories
