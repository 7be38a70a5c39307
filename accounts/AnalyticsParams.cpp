/*
 * Collects one event's parameters in two parallel lists, typed values for the service and texts
 * for the log. The AddParam overloads all end in add, which appends to both lists or to neither,
 * so the lists keep the same length and order.
 */
#include "accounts/AnalyticsParams.h"

#include "foundation/OwnDebug.h"

#include <algorithm>
#include <charconv>

// to_chars ignores the locale, so the decimal separator is a point everywhere. The "0" is returned
// only if the conversion reports an error.
std::string AnalyticsRealText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The first value for a key wins; a later one is logged as an error and dropped.
bool SerializableCustomEventParams::add(const std::string& key, AnalyticsValue value, std::string text) {
    bool taken = std::any_of(texts_.begin(), texts_.end(), [&](const auto& p) { return p.first == key; });
    if (taken) {
        OwnDebug::LogError("Analytics parameter added twice: " + key);
        return false;
    }
    origin_.push_back({key, std::move(value)});
    texts_.emplace_back(key, std::move(text));
    return true;
}

bool SerializableCustomEventParams::AddParam(const std::string& key, int32_t value) {
    return add(key, value, std::to_string(value));
}

bool SerializableCustomEventParams::AddParam(const std::string& key, int64_t value) {
    return add(key, value, std::to_string(value));
}

bool SerializableCustomEventParams::AddParam(const std::string& key, double value) {
    return add(key, value, AnalyticsRealText(value));
}

bool SerializableCustomEventParams::AddParam(const std::string& key, const std::string& value) {
    return add(key, value, value);
}

bool SerializableCustomEventParams::AddParam(const std::string& key,
                                             const std::optional<std::string>& value) {
    // The log text is "" for both a missing and an empty text; only the typed list tells them
    // apart.
    if (!value) return add(key, std::monostate{}, "");
    return add(key, *value, *value);
}

std::string SerializableCustomEventParams::ParamsText() const {
    std::string out;
    for (const auto& [key, text] : texts_)
        out += key + " = " + text + "\n";
    return out;
}

void SerializableCustomEventParams::PrintParams() const {
    OwnDebug::Log(ParamsText(), 0);
}
