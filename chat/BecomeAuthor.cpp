/*
 * Runs the steps that turn a player into an author. BecomeAuthor makes each step from its template
 * as a child of its own object and links them by callbacks: sign-in, first window, second window,
 * description. The sign-in step passes on the name and photo, which the flow keeps until the
 * description step needs them. The flow's object is destroyed at the end or on closing, and takes
 * any remaining step with it. Registration is saved during the first step, so leaving later does
 * not undo it.
 */
#include "chat/BecomeAuthor.h"

#include "accounts/Social_Module.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"
#include "chat/Tost.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "foundation/CoroutineTemplate.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"

namespace {

void HideLoading() {
    if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
}

void Toast(const std::string& key) {
    if (Tost* toast = Tost::Instance.get()) toast->Show(Localiz::G(key));
}

} // namespace

// ---- sign-in step

void BecomeAuthorAuth::awake() {
    UpdateText();
}

void BecomeAuthorAuth::Init(NameAndPhoto done, std::function<void()> close) {
    callback = std::move(done);
    onClose = std::move(close);
}

void BecomeAuthorAuth::UpdateText() {
    if (!authBtnText) return;
    Social_Module* social = Social_Module::Instance;
    // A missing social module or missing data counts as not signed in.
    const bool authorized = social && social->Data && social->Data->userData.authorized;
    authBtnText->setText(Localiz::G(authorized                    ? "chat_continue"
                                    : LocalizController::ShowVk() ? "chat_auth_vk"
                                                                  : "chat_auth_fb"));
}

void BecomeAuthorAuth::BecomeAuthor() {
    Social_Module* social = Social_Module::Instance;
    if (!social || !social->API) {
        Toast("chat_sign_in_failed");
        return;
    }
    // With the social module switched off by the catalogue nothing has chosen the network
    // yet; the chat mode still signs in through it.
    if (!social->API->socialApi) social->API->Init();
    // Stays up through both sign-in and registration, which run one after the other.
    if (LoadingView* loading = LoadingView::Instance()) loading->Show();
    engine::Ref<BecomeAuthorAuth> self(this);
    social->API->Auth(
        [self](const Social_TempSocialApiData& profile) {
            SocketConnector* api = SocketConnector::Instance;
            // The step or the connector may be gone by the time the network answers; then nobody
            // is registered and only the loading view is taken down.
            if (!self || !api) return HideLoading();
            // A refused or failed registration: the mode's failure toast, the step stays.
            api->BecomeAuthor(profile, [self, profile](int newId) {
                Social_Module* social = Social_Module::Instance;
                ModuleC* module = ModuleC::Instance.get();
                if (social && social->Data) {
                    Social_UserData& user = social->Data->userData;
                    // The old id must be copied before it is overwritten: with id 17 and newId 90,
                    // subId becomes 17 and id 90.
                    user.subId = user.id;
                    user.id = newId;
                }
                if (module && module->Data) module->Data->isAuthor = true;
                // Comes after both the ids and the author mark, so one save holds them together.
                // All this is done even if the step is already gone, since the registration has
                // taken place.
                SLS::Save();
                HideLoading();
                if (!self) return;
                // Called before the step is destroyed, as the callback is its member; the first
                // window is thus made while this step still exists.
                if (self->callback) self->callback(profile.firstName + " " + profile.lastName, profile.photo);
                engine::destroy(self->object());
            });
        },
        [] {
            HideLoading();
            Toast("chat_sign_in_failed");
        });
}

void BecomeAuthorAuth::Close() {
    // Only reports the wish to close; the flow's Close() destroys the whole flow, this step
    // included.
    if (onClose) onClose();
}

// ---- information windows

void BecomeAuthorInfoWindow::Next() {
    // Copied out because the member belongs to the object destroyed on the next line.
    auto next = callback;
    engine::destroy(object());
    if (next) next();
}

// ---- description step

void BecomeAuthorDescription::Init(const std::string& name, const std::string& photo,
                                   std::function<void()> done) {
    callback = std::move(done);
    if (nameText) nameText->setText(name);
    if (!image) return;
    // Fully transparent until the photo arrives, then faded in; with no photo or a failed load the
    // empty picture stays unseen.
    image->setColor({1, 1, 1, 0});
    StoryContainer* stories = StoryContainer::Main;
    if (!stories || photo.empty()) return;
    engine::Ref<BecomeAuthorDescription> self(this);
    stories->LoadImageFromUrl(photo, [self](StoryContainer::SpritePtr sprite) {
        if (!self || !self->image || !sprite) return;
        self->image->setSprite(sprite);
        CoroutineTemplate::ChangeAlpha(*self, 0.3f, *self->image, 1.0f);
    });
}

// A missing input counts as empty text. If either text is filled, both are sent. The step does not
// destroy itself: its callback ends the flow, and with it this step.
void BecomeAuthorDescription::UpdateAuthorDescription() {
    const std::string description = descriptionInput ? descriptionInput->text() : std::string();
    const std::string link = socialRefInput ? socialRefInput->text() : std::string();
    if (Censor::HaveBadWords(description)) {
        Toast("chat_bad_words");
        // Leaves the step open with the typed text, so the player can change it.
        return;
    }
    if (!description.empty() || !link.empty())
        if (SocketConnector* api = SocketConnector::Instance) api->UpdateAuthorDescription(description, link);
    if (callback) callback();
}

void BecomeAuthorDescription::Later() {
    if (callback) callback();
}

// ---- the flow

template <class T> T* BecomeAuthor::Step(const engine::Ref<engine::Object>& stepTemplate) {
    if (!stepTemplate) return nullptr;
    engine::Object& step = engine::instantiate(*stepTemplate, &object());
    step.setActive(true);
    return step.getComponent<T>();
}

void BecomeAuthor::OpenBecomeAuthorDialog(std::function<void()> done) {
    callback = std::move(done);
    engine::Ref<BecomeAuthor> self(this);
    if (auto* auth = Step<BecomeAuthorAuth>(becomeAuthorBlock))
        auth->Init(
            [self](const std::string& name, const std::string& photoUrl) {
                if (self) self->OpenInfoWindow(name, photoUrl);
            },
            [self] {
                if (self) self->Close();
            });
}

void BecomeAuthor::OpenInfoWindow(const std::string& name, const std::string& photoUrl) {
    // Kept in the flow because the two windows in between carry no data.
    username = name;
    photo = photoUrl;
    engine::Ref<BecomeAuthor> self(this);
    if (auto* window = Step<BecomeAuthorInfoWindow>(infoWindow1))
        window->Init([self] {
            if (self) self->OpenInfoWindow2();
        });
}

void BecomeAuthor::OpenInfoWindow2() {
    engine::Ref<BecomeAuthor> self(this);
    if (auto* window = Step<BecomeAuthorInfoWindow>(infoWindow2))
        window->Init([self] {
            if (self) self->Next();
        });
}

void BecomeAuthor::Next() {
    engine::Ref<BecomeAuthor> self(this);
    if (auto* description = Step<BecomeAuthorDescription>(becomeAuthorDescription))
        description->Init(username, photo, [self] {
            if (!self) return;
            // Copied before the flow is destroyed, since the callback is stored in it; the
            // caller's action then runs last.
            auto done = self->callback;
            engine::destroy(self->object());
            if (done) done();
        });
}

void BecomeAuthor::Close() {
    engine::destroy(object());
}

// The flow's object is made active before the dialog opens, so its first step is created under an
// active parent.
void OpenBecomeAuthorFlow(const std::string& flowTemplate, engine::Object& parent,
                          std::function<void()> done) {
    engine::Object& flow = PrefabFactory::CreatePrefab(flowTemplate, &parent);
    flow.setActive(true);
    if (auto* become = flow.getComponent<BecomeAuthor>()) become->OpenBecomeAuthorDialog(std::move(done));
}
