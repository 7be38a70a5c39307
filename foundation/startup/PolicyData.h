#pragma once
// The terms-of-use and privacy-policy link buttons of the consent pop-up: each opens its
// document's address (a setting) and is captioned from the localisation.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

#include <string>

class PolicyData : public engine::Component {
  public:
    static constexpr const char* UseTermButtonName = "UseTermButton";
    static constexpr const char* PrivatePolicyButtonName = "PrivatePolicyButton";

    engine::Ref<engine::Button> useTerm;
    engine::Ref<engine::Button> policy;
    // Empty: the addresses of the run's settings.
    std::string useTermsUrl;
    std::string privacyPolicyUrl;

    void onEnable() override;
    void onDisable() override;

    template <class V> void fields(V& v) {
        v("useTerm", useTerm);
        v("policy", policy);
        v("useTermsUrl", useTermsUrl);
        v("privacyPolicyUrl", privacyPolicyUrl);
    }

  private:
    engine::Button* FindButton(const char* name) const;
    static void SetCaption(engine::Button* button, const std::string& text);
};

ENGINE_REGISTER_COMPONENT(PolicyData, engine::Component, "PolicyData");
