/*
 * Turns each analytics call into a JSON object and hands it to emit, the one step a subclass
 * supplies. A call starts from record, which sets the service and call keys, then adds its own
 * fields; count lists and event parameters go through countsJson and paramsJson. ordered_json
 * keeps insertion order, so the order of the assignments is the order of keys in the output. No
 * state is kept between calls here apart from the desktop sink's file path.
 */
#include "accounts/AnalyticsJsonSink.h"

#include <fstream>
#include <type_traits>
#include <variant>

using nlohmann::ordered_json;

namespace {

// Turns a name-to-amount list into one object in list order. A repeated name keeps its first
// position but takes the last amount: HEARTS 5 followed by HEARTS 7 gives {"HEARTS":7}.
ordered_json countsJson(const AnalyticsCounts& counts) {
    // Starting from an explicit object makes an empty list come out as {} and not as null.
    ordered_json out = ordered_json::object();
    for (const auto& [key, value] : counts)
        out[key] = value;
    return out;
}

} // namespace

ordered_json AnalyticsJsonSink::record(const char* service, const char* call) {
    ordered_json r;
    r["service"] = service;
    r["call"] = call;
    return r;
}

// Gives an array of [key, value] pairs, not an object, so the order is part of the data and a
// repeated key would survive. An empty list gives [].
ordered_json AnalyticsJsonSink::paramsJson(const std::vector<AnalyticsParam>& params) {
    ordered_json out = ordered_json::array();
    for (const auto& p : params) {
        ordered_json value;
        std::visit(
            [&](const auto& v) {
                // The test has to be made at compile time: the lambda is built for each
                // alternative of the variant, and std::monostate has no JSON conversion, so an
                // ordinary if would not compile.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                    value = nullptr;
                else
                    value = v;
            },
            p.value);
        // ChapterN with the number 3 becomes ["ChapterN",3]; a missing text becomes [key,null],
        // which stays distinct from an empty text.
        out.push_back(ordered_json::array({p.key, value}));
    }
    return out;
}

void AnalyticsJsonSink::CustomEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    auto r = record("analytics", "CustomEvent");
    r["name"] = name;
    r["params"] = paramsJson(params);
    emit(std::move(r));
}

// Leaves the params key out altogether, whereas the other overload writes "params":[] for an empty
// list, so the two calls can be told apart in the output.
void AnalyticsJsonSink::CustomEvent(const std::string& name) {
    auto r = record("analytics", "CustomEvent");
    r["name"] = name;
    emit(std::move(r));
}

void AnalyticsJsonSink::SetUserProperty(const std::string& name, const std::string& value) {
    auto r = record("analytics", "UserProperty");
    r["name"] = name;
    r["value"] = value;
    emit(std::move(r));
}

void AnalyticsJsonSink::TutorialStep(int step) {
    auto r = record("analytics", "TutorialStep");
    r["step"] = step;
    emit(std::move(r));
}

// params.success is not written here; it has meaning only at the end of a progression.
void AnalyticsJsonSink::StartProgression(const std::string& id, const ProgressionParams& params) {
    auto r = record("analytics", "StartProgression");
    r["name"] = id;
    r["earned"] = countsJson(params.earned);
    r["spent"] = countsJson(params.spent);
    emit(std::move(r));
}

void AnalyticsJsonSink::EndProgression(const std::string& id, const ProgressionParams& params) {
    auto r = record("analytics", "EndProgression");
    r["name"] = id;
    r["success"] = params.success;
    r["earned"] = countsJson(params.earned);
    r["spent"] = countsJson(params.spent);
    emit(std::move(r));
}

void AnalyticsJsonSink::LevelUp(int level, const AnalyticsCounts& balances) {
    auto r = record("analytics", "LevelUp");
    r["level"] = level;
    r["balances"] = countsJson(balances);
    emit(std::move(r));
}

void AnalyticsJsonSink::CurrencyAccrual(int amount, const std::string& currency, int accrualType) {
    auto r = record("analytics", "CurrencyAccrual");
    r["amount"] = amount;
    r["currency"] = currency;
    r["type"] = accrualType;
    emit(std::move(r));
}

void AnalyticsJsonSink::VirtualPurchase(const std::string& spendPlace, const std::string& purchaseType,
                                        int amount, int price, const std::string& currency) {
    auto r = record("analytics", "VirtualPurchase");
    r["place"] = spendPlace;
    r["type"] = purchaseType;
    r["amount"] = amount;
    r["price"] = price;
    r["currency"] = currency;
    emit(std::move(r));
}

void AnalyticsJsonSink::RealPayment(const std::string& transactionId, double price,
                                    const std::string& productId, const std::string& currencyCode) {
    auto r = record("analytics", "RealPayment");
    r["transaction"] = transactionId;
    r["price"] = price;
    r["product"] = productId;
    r["currency"] = currencyCode;
    emit(std::move(r));
}

void AnalyticsJsonSink::Start(const std::string& /*appToken: a key, not written*/) {
    emit(record("tokens", "Start"));
}

void AnalyticsJsonSink::TrackEvent(const std::string& token) {
    auto r = record("tokens", "TrackEvent");
    r["name"] = token;
    emit(std::move(r));
}

void AnalyticsJsonSink::TrackRevenue(const std::string& token, double amount, const std::string& currencyCode,
                                     const std::string& transactionId) {
    auto r = record("tokens", "TrackRevenue");
    r["name"] = token;
    r["amount"] = amount;
    r["currency"] = currencyCode;
    r["transaction"] = transactionId;
    emit(std::move(r));
}

void AnalyticsJsonSink::Init(const std::string& /*devKey: a key, not written*/, const std::string& appId) {
    auto r = record("named", "Init");
    r["appId"] = appId;
    emit(std::move(r));
}

// The token service also has a call named Start, so only the service field tells the two records
// apart.
void AnalyticsJsonSink::Start() {
    emit(record("named", "Start"));
}

void AnalyticsJsonSink::LogEvent(const std::string& name, const AnalyticsTexts& values) {
    auto r = record("named", "LogEvent");
    r["name"] = name;
    ordered_json v = ordered_json::object();
    for (const auto& [key, value] : values)
        v[key] = value;
    r["values"] = v;
    emit(std::move(r));
}

// The file is opened and closed for each record, so a line has been handed to the system before
// the call returns. Append mode keeps earlier lines, and binary mode keeps the line end a single
// byte on Windows too.
void DesktopAnalyticsSink::emit(ordered_json record) {
    if (path_.empty()) return;
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    // dump without an indent escapes line breaks inside texts, which keeps one record to one line.
    // If the file can't be opened the record is dropped silently.
    if (out) out << record.dump() << '\n';
}
