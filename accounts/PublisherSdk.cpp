/*
 * Posts the form fields as they are through the HTTP client and passes the reply back undecoded.
 */
#include "accounts/PublisherSdk.h"

#include "engine/net/HttpClient.h"

namespace ApiSave {

bool PlainFormPublisherSdk::SignedPost(const std::string& url, const engine::FormFields& form, Done done) {
    // Without a client, false is the only answer and `done` never runs.
    if (!http_) return false;
    http_->postForm(url, form, [done = std::move(done)](const engine::HttpResponse& r) {
        if (done) done(r.status, r.body);
    });
    return true;
}

bool PlainFormPublisherSdk::Decode(long status, const std::string& raw, PublisherResult& out) const {
    out.status = status;
    // Clearing keeps a reused result from showing old headers.
    out.headers.clear();
    out.text = raw;
    return true;
}

} // namespace ApiSave
