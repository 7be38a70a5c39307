/*
 * Declares two windows that each hold one follow-up action, set from outside and used up by
 * Continue. The consent window adds document panels and a way to quit.
 */
#pragma once
// The consent window: accept the terms of use and the privacy policy, or quit the game; and
// the tracking-permission explanation with one Continue. Both are units of the unit
// framework filled without data.
#include "accounts/windows/Social_UIElements.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"

#include <functional>
#include <string>

// Accepting and quitting are the two outcomes: OnContinue runs the action and destroys the window,
// OnExit asks the device to quit.
class Social_WelcomeUI_Policy : public BaseUnit {
  public:
    std::string privacyPolicyUrl, useTermsUrl;
    engine::Ref<engine::Object> privacyPanel, useTermPanel; // the two documents
    engine::Ref<engine::TextElement> titleText, bodyText, urlPolicyText, urlTermsText; // each optional
    engine::Ref<Social_UIElement_Button> policyButton, useTermsButton, continueButton, quitButton;
    // May be empty, in which case Continue only closes the window. It is emptied when used.
    std::function<void()> policyAcceptCallback;

    // The passed value is ignored, since texts are set while waking and the action comes through
    // Init or the field.
    Page* SetValues(const std::any&) override { return this; }
    // Replaces any earlier action, so it must be called before the player presses Continue.
    void Init(std::function<void()> action) { policyAcceptCallback = std::move(action); }
    void OnReadUseTerms();
    void OnReadPrivacyPolicy();
    void OnContinue();
    // Ends the game without running the stored action.
    void OnExit();

    void awake() override;

    template <class V> void fields(V& v) {
        // The base fields are visited too; leaving this out would drop them from whatever the
        // visitor does.
        BaseUnit::fields(v);
        v("privacyPolicyUrl", privacyPolicyUrl);
        v("useTermsUrl", useTermsUrl);
        v("privacyPanel", privacyPanel);
        v("useTermPanel", useTermPanel);
        v("titleText", titleText);
        v("bodyText", bodyText);
        v("urlPolicyText", urlPolicyText);
        v("urlTermsText", urlTermsText);
        v("policyButton", policyButton);
        v("useTermsButton", useTermsButton);
        v("continueButton", continueButton);
        v("quitButton", quitButton);
    }
    // Makes the two panel openers reachable by name; the code binds no button to them while
    // waking.
    template <class M> static void methods(M& m) {
        m("OnReadUseTerms", &Social_WelcomeUI_Policy::OnReadUseTerms);
        m("OnReadPrivacyPolicy", &Social_WelcomeUI_Policy::OnReadPrivacyPolicy);
    }
};

// Has a single way out, so the controller's back key can call OnContinue just as the button does.
class Social_WelcomeUI_ATT_iOS : public BaseUnit {
  public:
    engine::Ref<engine::TextElement> titleText, attText;
    engine::Ref<Social_UIElement_Button> continueButton;
    // Run once by OnContinue, before the window is destroyed.
    std::function<void()> continueCallback;

    Page* SetValues(const std::any&) override { return this; }
    void Init(std::function<void()> action) { continueCallback = std::move(action); }
    void OnContinue();

    void awake() override;

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("titleText", titleText);
        v("attText", attText);
        v("continueButton", continueButton);
    }
};

// Both are registered under Page, the type SetValues returns.
ENGINE_REGISTER_COMPONENT(Social_WelcomeUI_Policy, Page, "Social_WelcomeUI_Policy");
ENGINE_REGISTER_COMPONENT(Social_WelcomeUI_ATT_iOS, Page, "Social_WelcomeUI_ATT_iOS");
