#include "accounts/SavePayload.h"

#include "engine/base/Base64.h"
#include "engine/base/TextUtil.h"
#include "engine/base/Zlib.h"

namespace ApiSave {

std::string SavePayload::Encode(const std::string& saveText) {
    return engine::base64::encode(engine::zlib::compress(saveText));
}

std::string SavePayload::Decode(const std::string& payload) {
    std::optional<std::string> stream = engine::base64::decode(payload);
    if (!stream) return payload;
    auto text = engine::zlib::decompress(*stream);
    if (!text) return payload;
    // Bytes that are not UTF-8 read as U+FFFD, as the platform's decoder does.
    return engine::text::fromUtf16(engine::text::toUtf16(text.value()));
}

} // namespace ApiSave
