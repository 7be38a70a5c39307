/*
 * Declares the profile window and its reward panel as components whose parts are references filled
 * from a template. fields hands each reference with its name to a visitor, and that is how a
 * template's parts are matched to members. Outside callers use Init, UpdateProfile and the table
 * refresh, while text filling and binding stay private because Init has to run them in order.
 * OnError and OnSuccess are the two ends of the request that OnSubmit starts.
 */
#pragma once
// The player's social profile: name or player number, user id, finished books and
// chapters, the VIP look, the network sign-in with the group bonus, a friend's code entry
// and the table of friends who registered with the player's code. Opened and refreshed by
// the window controller; everything shown comes from the saved records at each Init.
#include "accounts/windows/Social_ProfileUI_Table.h"
#include "accounts/windows/Social_UIElements.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <string>

// The registration-reward panel of the profile's template; nothing fills or shows it.
class Social_ProfileReward : public engine::Component {
  public:
    engine::Ref<engine::TextElement> titleText, inviteTitle, nameText;
    engine::Ref<Social_UIElement_Button> takeButton;
    engine::Ref<engine::Image> userImage;
    // D takes the diamonds and T the tickets of the registration bonus.
    engine::Ref<Social_UIElement_Reward> rewardD, rewardT;

    // An empty photoUrl changes the meaning of name: it then goes into the numbered-player text
    // instead of being shown as it is.
    void Init(const std::string& name, const std::string& photoUrl, int genderCode);
    void Close();
    void awake() override;

    template <class V> void fields(V& v) {
        v("titleText", titleText);
        v("inviteTitle", inviteTitle);
        v("nameText", nameText);
        v("takeButton", takeButton);
        v("userImage", userImage);
        v("rewardD", rewardD);
        v("rewardT", rewardT);
    }
};

class Social_ProfileUI : public engine::Component {
  public:
    // Spacers are switched together with the block they belong to, so that a hidden block leaves
    // no gap in the layout.
    engine::Ref<engine::Object> vipImageSpacer, defaultImageSpacer, textSpacer, tapeSpacer, vipAndVkSpacer,
        referralSpacer, inviteSpacer;
    engine::Ref<engine::TextElement> titleText, nameText, idText, infoText;
    engine::Ref<engine::TextElement> vipTitleText, vkTitleText, referralTitleText, referralCodeText, inviteTitleText,
        placeholderCodeText, errorText, tableTitle;
    // Whole sections, shown or hidden as one. vipGO lies within the choice made for vipAndVkGO:
    // hiding the latter for a VIP covers both offers.
    engine::Ref<engine::Object> vipImageGO, defaultImageGO, vipTape, vipAndVkGO, vipGO, vkGO, loadingImage, refCodeGO,
        inviteGO;
    engine::Ref<Social_UIElement_Button> vipButton, vkGroupButton, copyButton, shareButton, codeButton, updateButton;
    // One picture for each look. The VIP one borrows the sprite of the default one until a photo
    // arrives.
    engine::Ref<engine::Image> vipImage, defaultImage;
    // Its text is turned to capitals on each change, so OnSubmit reads a code already in that
    // form.
    engine::Ref<engine::InputField> inputField;
    engine::Ref<Social_ProfileUI_Table> table;
    engine::Ref<Social_ProfileReward> profileReward;

    // Fills and binds the window; the action, when given, runs one frame later.
    void Init(std::function<void()> action = {});
    // Repeats the whole Init with no action, which is possible because binding first clears the
    // earlier clicks and listeners.
    void UpdateProfile() { Init(); }
    // Touches only the friends table, so it can follow a server answer without refilling the rest
    // of the window.
    void UpdateTable();
    void Close();
    // Also marks the activation in the saved user data, so it is more than a change of look.
    void OnVIPActivated();

    void OnVip() {}
    void OnJoin();
    void OnCopy();
    void OnShare();
    void OnSubmit();
    void OnUpdate();
    // textKey is a localization key; the text is looked up when the error is shown.
    void OnError(const std::string& textKey);
    void OnSuccess(const std::string& name, const std::string& photoUrl, int genderCode);

    // The strings are the names a visitor sees, so a member added above stays unknown to it until
    // it has a line here, and renaming a string breaks the match with templates that use it.
    template <class V> void fields(V& v) {
        v("vipImageSpacer", vipImageSpacer);
        v("defaultImageSpacer", defaultImageSpacer);
        v("textSpacer", textSpacer);
        v("tapeSpacer", tapeSpacer);
        v("vipAndVkSpacer", vipAndVkSpacer);
        v("referralSpacer", referralSpacer);
        v("inviteSpacer", inviteSpacer);
        v("titleText", titleText);
        v("nameText", nameText);
        v("idText", idText);
        v("infoText", infoText);
        v("vipTitleText", vipTitleText);
        v("vkTitleText", vkTitleText);
        v("referralTitleText", referralTitleText);
        v("referralCodeText", referralCodeText);
        v("inviteTitleText", inviteTitleText);
        v("placeholderCodeText", placeholderCodeText);
        v("errorText", errorText);
        v("tableTitle", tableTitle);
        v("vipImageGO", vipImageGO);
        v("defaultImageGO", defaultImageGO);
        v("vipTape", vipTape);
        v("vipAndVkGO", vipAndVkGO);
        v("vipGO", vipGO);
        v("vkGO", vkGO);
        v("loadingImage", loadingImage);
        v("refCodeGO", refCodeGO);
        v("inviteGO", inviteGO);
        v("vipButton", vipButton);
        v("vkGroupButton", vkGroupButton);
        v("copyButton", copyButton);
        v("shareButton", shareButton);
        v("codeButton", codeButton);
        v("updateButton", updateButton);
        v("vipImage", vipImage);
        v("defaultImage", defaultImage);
        v("inputField", inputField);
        v("table", table);
        v("profileReward", profileReward);
    }
    // Makes Close reachable by name, so the string has to stay the same for whatever calls it that
    // way.
    template <class M> static void methods(M& m) { m("Close", &Social_ProfileUI::Close); }

  private:
    void FillTexts();
    void BindButtons();
    // Takes the action by value because the routine outlives the call that starts it.
    engine::Routine RunNextFrame(std::function<void()> action);
};

ENGINE_REGISTER_COMPONENT(Social_ProfileReward, engine::Component, "Social_ProfileReward");
ENGINE_REGISTER_COMPONENT(Social_ProfileUI, engine::Component, "Social_ProfileUI");
