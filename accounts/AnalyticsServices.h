#pragma once
// The three outside services the analytics facade reports to, as small interfaces: an
// analytics service, a token attribution service and a named-event attribution service.
#include "accounts/AnalyticsParams.h"

#include <string>
#include <vector>

class IAnalyticsService {
  public:
    virtual ~IAnalyticsService() = default;
    virtual void CustomEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
    virtual void CustomEvent(const std::string& name) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // -1 begin, -2 finished, 0 broken off, other numbers the step.
    virtual void TutorialStep(int step) = 0;
    virtual void StartProgression(const std::string& id, const ProgressionParams& params) = 0;
    virtual void EndProgression(const std::string& id, const ProgressionParams& params) = 0;
    virtual void LevelUp(int level, const AnalyticsCounts& balances) = 0;
    // accrualType: earned 0, purchased 1.
    virtual void CurrencyAccrual(int amount, const std::string& currency, int accrualType) = 0;
    virtual void VirtualPurchase(const std::string& spendPlace, const std::string& purchaseType, int amount,
                                 int price, const std::string& currency) = 0;
    virtual void RealPayment(const std::string& transactionId, double price, const std::string& productId,
                             const std::string& currencyCode) = 0;
};

class ITokenAttributionService {
  public:
    virtual ~ITokenAttributionService() = default;
    virtual void Start(const std::string& appToken) = 0;
    virtual void TrackEvent(const std::string& token) = 0;
    virtual void TrackRevenue(const std::string& token, double amount, const std::string& currencyCode,
                              const std::string& transactionId) = 0;
};

class INamedEventAttributionService {
  public:
    virtual ~INamedEventAttributionService() = default;
    virtual void Init(const std::string& devKey, const std::string& appId) = 0;
    virtual void Start() = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsTexts& values) = 0;
};

// The services the facade is wired to; a null one drops what it would have received.
struct AnalyticsServices {
    IAnalyticsService* analytics = nullptr;
    ITokenAttributionService* tokens = nullptr;
    INamedEventAttributionService* named = nullptr;
};
