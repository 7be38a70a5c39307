#pragma once
// One analytics event's parameter set, kept twice: the typed list handed to the service
// and a text form of each value used only for the log.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A parameter value as the service receives it; a missing text is std::monostate.
using AnalyticsValue = std::variant<std::monostate, int32_t, int64_t, double, std::string>;

struct AnalyticsParam {
    std::string key;
    AnalyticsValue value;
    bool operator==(const AnalyticsParam&) const = default;
};

class SerializableCustomEventParams {
  public:
    // Each returns false (and adds nothing) for a key already present.
    bool AddParam(const std::string& key, int32_t value);
    bool AddParam(const std::string& key, int64_t value);
    bool AddParam(const std::string& key, double value);
    bool AddParam(const std::string& key, const std::string& value);
    bool AddParam(const std::string& key, const char* value) { return AddParam(key, std::string(value)); }
    // A text that may be missing: logged as "", handed to the service as missing.
    bool AddParam(const std::string& key, const std::optional<std::string>& value);

    const std::vector<AnalyticsParam>& GetOriginObject() const { return origin_; }
    // One line per pair in insertion order: key, " = ", value.
    std::string ParamsText() const;
    // Logs ParamsText on the general channel.
    void PrintParams() const;
    bool empty() const { return origin_.empty(); }

  private:
    bool add(const std::string& key, AnalyticsValue value, std::string text);
    std::vector<AnalyticsParam> origin_;
    std::vector<std::pair<std::string, std::string>> texts_; // insertion order
};

// A real number's shortest text that reads back as the same value ("4.99").
std::string AnalyticsRealText(double value);

// Name-to-amount lists and name-to-text lists, kept in the order they were built.
using AnalyticsCounts = std::vector<std::pair<std::string, int>>;
using AnalyticsTexts = std::vector<std::pair<std::string, std::string>>;

// Parameters of a progression start or end.
struct ProgressionParams {
    bool success = false;
    AnalyticsCounts earned;
    AnalyticsCounts spent;
    bool operator==(const ProgressionParams&) const = default;
};
