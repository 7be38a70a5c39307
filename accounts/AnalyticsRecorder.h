#pragma once
// A recording stand-in for the three analytics services, for tests: every call is kept
// as a JSON record in call order.
#include "accounts/AnalyticsJsonSink.h"

#include <string>
#include <vector>

class AnalyticsRecorder : public AnalyticsJsonSink {
  public:
    std::vector<nlohmann::ordered_json> records;

    // Records of one service ("analytics", "tokens", "named") and call, in order.
    std::vector<nlohmann::ordered_json> calls(const std::string& service, const std::string& call) const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& r : records)
            if (r["service"] == service && r["call"] == call) out.push_back(r);
        return out;
    }
    // The names of one service's calls of one kind, in order.
    std::vector<std::string> names(const std::string& service, const std::string& call) const {
        std::vector<std::string> out;
        for (const auto& r : calls(service, call))
            out.push_back(r.value("name", std::string()));
        return out;
    }
    void clear() { records.clear(); }

  protected:
    void emit(nlohmann::ordered_json record) override { records.push_back(std::move(record)); }
};
