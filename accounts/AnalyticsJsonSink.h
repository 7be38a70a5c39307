#pragma once
// The three analytics services as one object that turns every call into a JSON record
// {"service", "call", ...}. The desktop sink writes the records to a log file; the
// recorder keeps them for tests. Keys and app tokens are not written.
#include "accounts/AnalyticsServices.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class AnalyticsJsonSink : public IAnalyticsService,
                          public ITokenAttributionService,
                          public INamedEventAttributionService {
  public:
    AnalyticsServices services() { return {this, this, this}; }

    // Analytics service.
    void CustomEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
    void CustomEvent(const std::string& name) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void TutorialStep(int step) override;
    void StartProgression(const std::string& id, const ProgressionParams& params) override;
    void EndProgression(const std::string& id, const ProgressionParams& params) override;
    void LevelUp(int level, const AnalyticsCounts& balances) override;
    void CurrencyAccrual(int amount, const std::string& currency, int accrualType) override;
    void VirtualPurchase(const std::string& spendPlace, const std::string& purchaseType, int amount,
                         int price, const std::string& currency) override;
    void RealPayment(const std::string& transactionId, double price, const std::string& productId,
                     const std::string& currencyCode) override;
    // Token attribution.
    void Start(const std::string& appToken) override;
    void TrackEvent(const std::string& token) override;
    void TrackRevenue(const std::string& token, double amount, const std::string& currencyCode,
                      const std::string& transactionId) override;
    // Named-event attribution.
    void Init(const std::string& devKey, const std::string& appId) override;
    void Start() override;
    void LogEvent(const std::string& name, const AnalyticsTexts& values) override;

    static nlohmann::ordered_json paramsJson(const std::vector<AnalyticsParam>& params);

  protected:
    virtual void emit(nlohmann::ordered_json record) = 0;

  private:
    static nlohmann::ordered_json record(const char* service, const char* call);
};

// The desktop stand-in: one JSON line per call appended to a file; with no path the
// calls are dropped.
class DesktopAnalyticsSink : public AnalyticsJsonSink {
  public:
    explicit DesktopAnalyticsSink(std::string path = "") : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

  protected:
    void emit(nlohmann::ordered_json record) override;

  private:
    std::string path_;
};
