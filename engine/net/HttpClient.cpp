/*
 * Runs HTTP requests over a curl multi handle without blocking the caller. Each request becomes a
 * heap-held Transfer in transfers_, keyed by its id, and curl keeps raw pointers into it while its
 * easy handle lives. send either starts the transfer or records a failure as its result, so both
 * kinds of ending take the same path. poll must be called repeatedly: it advances curl, turns
 * ended transfers into responses, and then removes them and calls their completions. Aborted
 * requests are dropped without their completion being called.
 */
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/net/UrlEncoding.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

namespace engine {

const char* toString(HttpOutcome outcome) {
    switch (outcome) {
    case HttpOutcome::Success:
        return "Success";
    case HttpOutcome::ConnectionError:
        return "ConnectionError";
    case HttpOutcome::HttpError:
        return "HttpError";
    case HttpOutcome::DataError:
        return "DataError";
    }
    return "?";
}

// Everything one request needs until its completion has run. The destructor does not take the
// handle off the multi handle, so a started transfer must go through detach before it is
// destroyed.
struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // curl reads the body from here without copying it, so it must stay unchanged while the handle
    // is in use.
    std::string requestBody;
    std::string responseBody;
    std::size_t maxBodyBytes = 0;
    // Set by receive when it refuses data, so that poll can tell the size limit from an ordinary
    // write error.
    bool overCap = false;
    Completion done;
    std::optional<HttpResponse> result; // set once the transfer has ended
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first because it refers to the header list. After detach it is null and
        // only the list is left to free.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

CURLM* asMulti(void* p) {
    return static_cast<CURLM*>(p);
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Header names are compared without regard to case, as HTTP defines them. The casts matter because
// tolower is undefined for negative char values.
bool hasHeader(const std::vector<HttpHeader>& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const HttpHeader& h) {
        return h.name.size() == name.size() &&
               std::equal(h.name.begin(), h.name.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    });
}

// A line break in a header would let a value (a token from a server, say) add headers
// or a request of its own.
bool isSafeHeader(const HttpHeader& h) {
    // A zero byte would cut the line short, as curl takes it as a C string; a colon in the name
    // would move the point where name and value are split.
    auto clean = [](const std::string& s) {
        return s.find_first_of("\r\n") == std::string::npos && s.find('\0') == std::string::npos;
    };
    return !h.name.empty() && h.name.find(':') == std::string::npos &&
           h.name.find(' ') == std::string::npos && clean(h.name) && clean(h.value);
}

} // namespace

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : options_(options) {
    // curl's global setup is done once per process, before the first client creates a handle.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Easy handles have to leave the multi handle before it is cleaned up.
    abortAll();
    curl_multi_cleanup(asMulti(multi_));
}

HttpClient::RequestId HttpClient::get(std::string url, Completion done, std::vector<HttpHeader> headers) {
    HttpRequest r;
    r.url = std::move(url);
    r.headers = std::move(headers);
    return send(std::move(r), std::move(done));
}

HttpClient::RequestId HttpClient::postForm(std::string url, const FormFields& fields, Completion done,
                                           std::vector<HttpHeader> headers) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = formEncode(fields);
    r.headers = std::move(headers);
    // A content type given by the caller wins, whatever its letter case.
    if (!hasHeader(r.headers, "Content-Type"))
        r.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    return send(std::move(r), std::move(done));
}

HttpClient::RequestId HttpClient::postJson(std::string url, std::string json, std::vector<HttpHeader> headers,
                                           Completion done) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(json);
    r.headers = std::move(headers);
    if (!hasHeader(r.headers, "Content-Type")) r.headers.push_back({"Content-Type", "application/json"});
    return send(std::move(r), std::move(done));
}

HttpClient::RequestId HttpClient::put(std::string url, std::string body, std::vector<HttpHeader> headers,
                                      Completion done) {
    HttpRequest r;
    r.method = "PUT";
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers = std::move(headers);
    return send(std::move(r), std::move(done));
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Completion done) {
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    t.id = nextId_++;
    t.done = std::move(done);
    t.maxBodyBytes = request.maxBodyBytes.value_or(options_.maxBodyBytes);
    // Stored before the checks, so that a refused request also has an entry for poll to deliver.
    // The reference t stays valid because only the owning pointer moves, not the Transfer.
    transfers_.emplace(t.id, std::move(transfer));

    if (forcedOffline_) {
        finishEarly(t, HttpOutcome::ConnectionError, "offline (forced): " + request.url);
        return t.id;
    }
    if (!startsWithNoCase(request.url, "http://") && !startsWithNoCase(request.url, "https://")) {
        finishEarly(t, HttpOutcome::ConnectionError, "only http and https are allowed: " + request.url);
        return t.id;
    }
    if (request.method != "GET" && request.method != "POST" && request.method != "PUT") {
        finishEarly(t, HttpOutcome::ConnectionError, "unsupported method " + request.method);
        return t.id;
    }
    for (const HttpHeader& h : request.headers) {
        if (!isSafeHeader(h)) {
            finishEarly(t, HttpOutcome::DataError, "invalid header \"" + h.name + "\"");
            return t.id;
        }
        // "Name;" is curl's way of sending a header with an empty value.
        std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    // For larger bodies curl may add "Expect: 100-continue" and wait for the server's go-ahead. A
    // name with nothing after the colon removes that header, unless the caller set one.
    if (request.method != "GET" && !hasHeader(request.headers, "Expect"))
        t.headers = curl_slist_append(t.headers, "Expect:");

    CURL* e = t.easy = curl_easy_init();
    if (!e) {
        finishEarly(t, HttpOutcome::ConnectionError, "cannot create a transfer");
        return t.id;
    }
    // Moved into the Transfer before its address is given to curl below; the request itself ends
    // with this call.
    t.requestBody = std::move(request.body);
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    // Lets poll get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps curl from using signals for timeouts, which do not mix well with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets are limited separately, so a server cannot lead the transfer to another
    // scheme.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(request.connectTimeout.value_or(options_.connectTimeout).count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(request.totalTimeout.value_or(options_.totalTimeout).count()));
    // Ends the transfer early when the announced length is too large; receive enforces the same
    // limit on the bytes that arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (request.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.data());
        // The explicit size lets the body hold zero bytes; without it curl would measure it with
        // strlen.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
        // A PUT is sent as a POST with only the method word replaced, so both share the in-memory
        // body.
        if (request.method == "PUT") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
    }
    if (curl_multi_add_handle(asMulti(multi_), e) != CURLM_OK)
        finishEarly(t, HttpOutcome::ConnectionError, "cannot start the transfer");
    return t.id;
}

std::size_t HttpClient::receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // Checked here too: the length header may be absent, or compressed data may grow.
    if (t->responseBody.size() + n > t->maxBodyBytes) {
        // Returning less than was offered makes curl end the transfer with a write error. With a
        // limit of 10 and 8 bytes held, a chunk of 3 is refused whole, while a chunk of 2 still
        // fits.
        t->overCap = true;
        return 0;
    }
    t->responseBody.append(data, n);
    return n;
}

// Removal comes before cleanup, as curl requires. The null pointer left behind makes a second call
// harmless and marks the transfer as no longer running.
void HttpClient::detach(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(asMulti(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
}

// Only records the result; the completion runs in the next poll, so it is not called from inside
// send or setForcedOffline.
void HttpClient::finishEarly(Transfer& t, HttpOutcome outcome, std::string error) {
    detach(t);
    HttpResponse r;
    r.outcome = outcome;
    r.error = std::move(error);
    t.result = std::move(r);
}

float HttpClient::progress(RequestId id) const {
    auto it = transfers_.find(id);
    // An id that is unknown, already delivered or aborted counts as complete, as does a transfer
    // that has its result.
    if (it == transfers_.end() || it->second->result || !it->second->easy) return 1.0f;
    curl_off_t received = 0, length = -1;
    curl_easy_getinfo(it->second->easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(it->second->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // curl reports -1 for an unknown length, so progress stays at 0 until the end. With 50 of 200
    // bytes received the result is 0.25.
    if (length <= 0) return 0.0f;
    return std::clamp(static_cast<float>(received) / static_cast<float>(length), 0.0f, 1.0f);
}

// Stays true for an ended transfer until poll delivers it, and is already false inside that
// request's own completion.
bool HttpClient::isPending(RequestId id) const {
    return transfers_.count(id) != 0;
}

void HttpClient::abort(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    detach(*it->second);
    transfers_.erase(it);
}

void HttpClient::abortAll() {
    for (auto& [id, t] : transfers_)
        detach(*t);
    transfers_.clear();
}

// Transfers that already have a result keep it and are delivered as usual. Going back online does
// not restart those that were ended here.
void HttpClient::setForcedOffline(bool offline) {
    forcedOffline_ = offline;
    if (!offline) return;
    for (auto& [id, t] : transfers_) {
        if (!t->result) finishEarly(*t, HttpOutcome::ConnectionError, "offline (forced)");
    }
}

Reachability HttpClient::reachability() const {
    return forcedOffline_ ? Reachability::None : probeNetworkInterfaces();
}

void HttpClient::poll() {
    int running = 0;
    curl_multi_perform(asMulti(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(asMulti(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        HttpResponse r;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
        // Copied now because the message does not survive the removal of its handle in detach.
        CURLcode code = msg->data.result;
        // Tested before the general error case, since a refusal by receive reaches this point as a
        // write error and would otherwise be reported as a connection failure.
        if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.outcome = HttpOutcome::DataError;
            r.error = "reply body exceeds " + std::to_string(t->maxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.outcome = HttpOutcome::ConnectionError;
            // curl does not fill the buffer for every error, hence the generic text as fallback.
            r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        } else if (r.status >= 400) {
            r.outcome = HttpOutcome::HttpError;
            r.error = "HTTP error " + std::to_string(r.status);
            // The body of an error reply is kept, so the completion can read the server's details.
            r.body = std::move(t->responseBody);
        } else {
            r.outcome = HttpOutcome::Success;
            r.body = std::move(t->responseBody);
        }
        t->result = std::move(r);
        // Comes after the queries above, which need the live handle.
        detach(*t);
    }

    // Ids are collected first because completions may call send or abort, which change transfers_
    // and would upset an iteration over it. Requests sent from a completion wait for the next
    // poll.
    std::vector<RequestId> finished;
    for (const auto& [id, t] : transfers_) {
        if (t->result) finished.push_back(id);
    }
    for (RequestId id : finished) {
        // A handler may have aborted a later one of this batch.
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        // The entry is removed before the call, so a completion that aborts its own id finds
        // nothing, and the Transfer lives until the end of this pass.
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        if (!t->done) continue;
        // An exception is logged and stops here, so the remaining completions of the batch still
        // run.
        try {
            t->done(*t->result);
        } catch (const std::exception& e) {
            log::error(std::string("web request handler failed: ") + e.what());
        } catch (...) {
            log::error("web request handler failed");
        }
    }
}

} // namespace engine
