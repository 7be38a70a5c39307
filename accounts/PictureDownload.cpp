/*
 * Fetches one address, decodes the reply body and hands the callback a texture, or null on
 * failure.
 */
#include "accounts/PictureDownload.h"

#include "engine/netawait/HttpAwait.h"
#include "foundation/OwnDebug.h"

// The client is held by reference and must outlive the routine; the other arguments live in the
// coroutine frame.
engine::Routine DownloadPicture(engine::HttpClient& http, std::string url, PictureDone done, PictureLimits limits) {
    engine::HttpRequest request;
    request.url = std::move(url);
    // The same byte cap limits the reply here and the decoder below.
    request.maxBodyBytes = limits.maxBytes;
    engine::HttpCall call(http, std::move(request));
    const engine::HttpResponse& reply = co_await call;
    std::shared_ptr<engine::Texture> texture;
    if (reply.ok()) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(reply.body.data());
        // The decoder refuses (and logs) a picture over the caps before it allocates pixels.
        auto pixels = engine::decodeImage(std::span(bytes, reply.body.size()),
                                          engine::DecodeLimits{limits.maxBytes, limits.maxPixels});
        if (pixels) texture = std::make_shared<engine::Texture>(std::move(*pixels));
    } else {
        OwnDebug::LogWarning("Picture download failed: " + reply.error);
    }
    // Success and failure both end here, so a waiting caller gets its answer either way.
    if (done) done(std::move(texture));
}
