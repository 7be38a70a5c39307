/*
 * Sharing passes the text and link unchanged to a temporary Social_SharePlugin.
 */
#include "accounts/FBApi.h"

#include "accounts/Social_SharePlugin.h"

void FBApi::SendReferralCode(const std::string& text, const std::string& link) {
    Social_SharePlugin().Share(text, link);
}
