#pragma once
// The publisher platform's request layer as the cloud-save login uses it: a signed POST of
// form fields on behalf of the signed-in platform user, whose result comes back as the
// status code and the raw reply, and the decoding of that raw result. The desktop form
// is a plain form POST through the engine's HTTP client; the backend stand-in does not
// check signatures.
#include "engine/net/HttpTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
}

namespace ApiSave {

struct PublisherResult {
    long status = 0;
    std::vector<engine::HttpHeader> headers;
    std::string text;
};

class IPublisherSdk {
  public:
    using Done = std::function<void(long status, const std::string& raw)>;
    virtual ~IPublisherSdk() = default;
    // False when the request cannot be sent at all; otherwise `done` runs once later.
    virtual bool SignedPost(const std::string& url, const engine::FormFields& form, Done done) = 0;
    // False when the raw result cannot be read.
    virtual bool Decode(long status, const std::string& raw, PublisherResult& out) const = 0;
};

class PlainFormPublisherSdk : public IPublisherSdk {
  public:
    explicit PlainFormPublisherSdk(engine::HttpClient* http) : http_(http) {}
    bool SignedPost(const std::string& url, const engine::FormFields& form, Done done) override;
    bool Decode(long status, const std::string& raw, PublisherResult& out) const override;

  private:
    engine::HttpClient* http_;
};

} // namespace ApiSave
