/*
 * Fills the profile window from the saved user, the save file's statistics and the subscription
 * state, and turns its buttons into requests to the network or the server. Init is the entry for
 * both opening and refreshing: it sets texts, binds controls, chooses the VIP or the plain look,
 * then redraws the friends table. Server and network answers come later and reach the window
 * through a Ref, which is tested since the window may have closed meanwhile. A small separate
 * panel for the registration bonus is also implemented here.
 */
#include "accounts/windows/Social_ProfileUI.h"

#include "accounts/ImageDownloader.h"
#include "accounts/Social_API.h"
#include "accounts/Social_Module.h"
#include "accounts/Social_ServerAPI.h"
#include "accounts/windows/SocialSaved.h"
#include "accounts/windows/SocialShow.h"
#include "engine/base/TextUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/device/Device.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/SaveLoadSystem.h"

using social_show::Shown;
using social_show::Text;

void Social_ProfileReward::awake() {
    Text(titleText, Localiz::G("social_group_ui_reward"));
    if (takeButton) {
        takeButton->SetText(Localiz::G("social_continue"));
        takeButton->OnClick([this] { Close(); });
    }
    // The amounts come from the saved rewards in awake; Init supplies only the person's details.
    const Social_RewardData& bonus = social_saved::Rewards().registrationBonus;
    if (rewardD) rewardD->Init(bonus.diamonds);
    if (rewardT) rewardT->Init(bonus.tickets);
}

void Social_ProfileReward::Init(const std::string& name, const std::string& photoUrl, int genderCode) {
    Text(inviteTitle,
         Localiz::G_withGenre(genderCode, "social_weclome_ui_invite_w", "social_weclome_ui_invite_m",
                              "social_weclome_ui_invite_m"));
    // Without a photo, name is treated as the argument of the numbered-player text; with one, it
    // is shown as given.
    Text(nameText, photoUrl.empty() ? Localiz::G("profile_player", FormatArgs{name}) : name);
    if (ImageDownloader::Instanse) ImageDownloader::Instanse->Load(userImage.get(), photoUrl);
}

void Social_ProfileReward::Close() { engine().destroy(object()); }

void Social_ProfileUI::FillTexts() {
    const Social_UserData& user = social_saved::User();
    Text(titleText, Localiz::G("profile_title"));
    // A signed-in user is shown by first and last name, anyone else by the player name made from
    // the id.
    Text(nameText, user.authorized ? user.firstName + " " + user.lastName : social_saved::PlayerNumberName(user.id));
    Text(idText, "ID: " + std::to_string(user.id));
    // Both counts stay 0 when there is no save or it has no statistics, so the info text can still
    // be formatted.
    int stories = 0, chapters = 0;
    if (const SaveLoadData* data = SLS::Data(); data && data->Stats) {
        stories = data->Stats->TotalStoriesCount;
        chapters = data->Stats->TotalChaptersCount;
    }
    Text(infoText, Localiz::G("profile_info_text", FormatArgs{stories, chapters}));
    Text(vipTitleText, Localiz::G("profile_vip_activation_text"));
    if (vipButton) vipButton->SetText(Localiz::G("profile_activate_text"));
    Text(vkTitleText, Localiz::G(LocalizController::ShowVk() ? "profile_vk_auth_text" : "profile_fb_auth_text"));
    if (vkGroupButton) vkGroupButton->SetText(Localiz::G("profile_join_group_text"));
    Text(inviteTitleText, Localiz::G("profile_invite_title_text"));
    Text(referralTitleText, Localiz::G("profile_referral_code_text"));
    Text(placeholderCodeText, Localiz::G("profile_empty_code"));
    if (shareButton) shareButton->SetText(Localiz::G("social_share"));
    if (copyButton) copyButton->SetText(Localiz::G("social_copy"));
    if (codeButton) codeButton->SetText(Localiz::G("social_submit"));
    Text(tableTitle, Localiz::G("profile_table_title"));
    if (updateButton) updateButton->SetText(Localiz::G("social_update"));
    const SaveLoadData* data = SLS::Data();
    // An active subscription switches the look from here, so Init finds the VIP picture already
    // given the default sprite when it asks for the photo.
    if (data && data->VIPSubscriptionState) OnVIPActivated();
}

// Switches the window to the VIP look and records the activation in the saved user data. It can be
// called by itself, without a full Init, and calling it again gives the same result.
void Social_ProfileUI::OnVIPActivated() {
    Shown(vipImageSpacer, true);
    Shown(vipImageGO, true);
    Shown(tapeSpacer, true);
    Shown(vipTape, true);
    // The VIP picture starts with whatever the plain picture shows, so it is not blank while a
    // photo is loading.
    if (vipImage && defaultImage) vipImage->setSprite(defaultImage->sprite());
    Shown(defaultImageSpacer, false);
    Shown(defaultImageGO, false);
    Shown(vipGO, false);
    Social_Data* data = social_saved::Data();
    // With the group bonus already credited, the shared block has nothing left to offer and is
    // hidden whole; otherwise only its VIP part goes.
    if (data && data->userData.groupBonusAdded) {
        Shown(vipAndVkSpacer, false);
        Shown(vipAndVkGO, false);
    }
    if (data) data->userData.vipActivated = true;
}

void Social_ProfileUI::BindButtons() {
    // A refresh binds again: the earlier bindings go, so that one tap acts once.
    const auto bind = [](const engine::Ref<Social_UIElement_Button>& button, std::function<void()> action) {
        if (!button) return;
        button->ClearClicks();
        button->OnClick(std::move(action));
    };
    bind(vipButton, [this] { OnVip(); });
    bind(vkGroupButton, [this] { OnJoin(); });
    bind(copyButton, [this] { OnCopy(); });
    bind(shareButton, [this] { OnShare(); });
    bind(codeButton, [this] { OnSubmit(); });
    bind(updateButton, [this] { OnUpdate(); });
    if (engine::InputField* field = inputField.get()) {
        // The field keeps its listeners between refreshes, so this window's earlier one is removed
        // before a new one is added.
        field->onValueChanged().removeOwner(*this);
        // Codes are kept in capitals as they are typed: "ab1" becomes "AB1". The text is written
        // back only if it differs, and without a notification, so the change does not call this
        // listener again.
        field->onValueChanged().add(*this, [field](const std::string& text) {
            std::string upper = engine::text::toUpper(text);
            if (upper != text) field->setTextWithoutNotify(std::move(upper));
        });
    }
}

// FillTexts has to come before the photo request: for a VIP it copies the default sprite into the
// VIP picture, and done later it could cover a photo already loaded.
void Social_ProfileUI::Init(std::function<void()> action) {
    FillTexts();
    BindButtons();
    const Social_UserData& user = social_saved::User();
    const SaveLoadData* data = SLS::Data();
    const bool vip = data && data->VIPSubscriptionState;
    ImageDownloader* downloader = ImageDownloader::Instanse;
    if (vip) {
        Shown(vipImageSpacer, true);
        Shown(vipImageGO, true);
        Shown(tapeSpacer, true);
        Shown(vipTape, true);
        Shown(vipGO, false);
        // Only a signed-in user's photo is requested; others keep the default picture. The photo
        // goes to the picture of the look in use.
        if (user.authorized && downloader) downloader->Load(vipImage.get(), user.photo);
    } else {
        Shown(defaultImageSpacer, true);
        Shown(defaultImageGO, true);
        Shown(vipGO, true);
        if (user.authorized && downloader) downloader->Load(defaultImage.get(), user.photo);
    }
    // The network, invite and referral code sections are hidden on each Init, while the shared
    // block follows the subscription.
    Shown(vkGO, false);
    Shown(vipAndVkSpacer, !vip);
    Shown(vipAndVkGO, !vip);
    Shown(inviteGO, false);
    Shown(inviteSpacer, false);
    Shown(refCodeGO, false);
    Shown(referralSpacer, false);
    UpdateTable();
    // An empty action starts no routine, which is the case for a plain refresh.
    if (action) startRoutine(RunNextFrame(std::move(action)));
}

// The action is taken by value so that it lives in the routine itself across the wait; a reference
// could point to an object already gone by the next frame.
engine::Routine Social_ProfileUI::RunNextFrame(std::function<void()> action) {
    co_await engine::nextFrame();
    action();
}

void Social_ProfileUI::UpdateTable() {
    // With no friends the table is hidden and its rows are left as they are; they are matched to
    // the list the next time there is a friend to show.
    const bool anyFriend = !social_saved::User().referralsData.empty();
    Shown(table, anyFriend);
    if (anyFriend && table) table->UpdateTable();
}

void Social_ProfileUI::Close() { engine().destroy(object()); }

// Runs in two steps, sign-in and then the membership check. A player who is not yet a member is
// taken to the group page and gets no bonus from this call, so another tap is needed after
// joining.
void Social_ProfileUI::OnJoin() {
    Social_API* api = social_saved::API();
    if (!api) return;
    engine::Ref<Social_ProfileUI> self = this;
    api->Auth([self](const Social_TempSocialApiData&) {
        // The API is fetched again in each answer instead of being kept from the tap, since it may
        // no longer be there.
        Social_API* api = social_saved::API();
        if (!api) return;
        api->CheckGroup([self](bool isMember) {
            if (!isMember) {
                if (Social_API* api = social_saved::API()) api->OpenGroup();
                return;
            }
            // The bonus is credited before the window is tested, so a player who closed the
            // profile while waiting still gets it.
            social_saved::CreditGroupBonus();
            if (Social_ProfileUI* window = self.get()) Shown(window->vkGO, false);
        });
    });
}

void Social_ProfileUI::OnCopy() {
    if (referralCodeText) engine::Device::instance().setClipboardText(referralCodeText->text());
}

void Social_ProfileUI::OnShare() {
    if (Social_API* api = social_saved::API()) api->SendReferralCode(social_saved::User().referralCode);
}

void Social_ProfileUI::OnSubmit() {
    // An error from the last attempt is cleared first, so it does not stay beside the new request.
    Shown(errorText, false);
    const std::string code = inputField ? inputField->text() : std::string();
    // An empty code is answered here and never sent to the server.
    if (code.empty()) {
        Text(errorText, Localiz::G("profile_empty_code"));
        Shown(errorText, true);
        return;
    }
    Shown(loadingImage, true);
    Social_ServerAPI* server = social_saved::Server();
    if (!server) return;
    engine::Ref<Social_ProfileUI> self = this;
    server->SendRefferralEnter(
        code,
        [self](const std::string& key) {
            if (Social_ProfileUI* window = self.get()) window->OnError(key);
        },
        [self](const std::string& name, const std::string& photo, int gender) {
            if (Social_ProfileUI* window = self.get()) window->OnSuccess(name, photo, gender);
        },
        this);
}

void Social_ProfileUI::OnError(const std::string& textKey) {
    Shown(loadingImage, false);
    // The server call reports a localization key, not a finished text, so it is looked up before
    // it is shown.
    Text(errorText, Localiz::G(textKey));
    Shown(errorText, true);
}

void Social_ProfileUI::OnSuccess(const std::string&, const std::string&, int) {
    Shown(loadingImage, false);
    ReciveRewardData reward;
    // This type selects the texts for the player who entered a code, as opposed to the friend's
    // "referral_registration".
    reward.rewardType = "referral_registration_self";
    reward.data = social_saved::Rewards().storyPassBonus;
    // ShowRewards takes a list, so the single reward is wrapped in one; with no handler set,
    // nothing is shown.
    if (Social_Module* module = Social_Module::Instance; module && module->UIController().ShowRewards)
        module->UIController().ShowRewards({reward});
}

void Social_ProfileUI::OnUpdate() {
    Social_ServerAPI* server = social_saved::Server();
    if (!server) return;
    engine::Ref<Social_ProfileUI> self = this;
    // The table is redrawn only when the referral answer arrives. The reward check below is sent
    // at once, without waiting for it.
    server->SendReferralCheck(
        [self] {
            if (Social_ProfileUI* window = self.get()) window->UpdateTable();
        },
        this);
    server->SendRewardCheck();
}
