#pragma once
// The social module's start-up step and game hooks: it takes the per-platform switches and
// the reward table from the catalogue into the saved social record, and either runs the
// first-entry step (module on) or the consent step (module off) before the start-up goes
// on. It reacts to a finished book, a finished chapter and a purchase. Its collaborators
// are the social-network facade (on its own object), the native message receiver, the
// referral-server client and the window controller.
#include "accounts/SocialData.h"
#include "accounts/Social_API.h"
#include "accounts/Social_Receiver.h"
#include "accounts/Social_ServerAPI.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/AppPlatform.h"
#include "story/CatalogueValues.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the module asks of the window controller.
struct Social_UIControllerHooks {
    std::function<void(std::function<void()> onContinue)> ShowWelcomUICode;
    std::function<void(std::function<void()> onAccept)> ShowWelcomUIPolicy;
    std::function<void(std::function<void()> onClose)> ShowGroupUI;
    std::function<void()> ShowInviteUI;
    std::function<void(const std::vector<ReciveRewardData>& rewards)> ShowRewards;
    std::function<void()> UpdateProfile;

    template <class V> void hooks(V& v) const {
        v("ShowWelcomUICode", "accounts", ShowWelcomUICode);
        v("ShowWelcomUIPolicy", "accounts", ShowWelcomUIPolicy);
        v("ShowGroupUI", "accounts", ShowGroupUI);
        v("ShowInviteUI", "accounts", ShowInviteUI);
        v("ShowRewards", "accounts", ShowRewards);
        v("UpdateProfile", "accounts", UpdateProfile);
    }
};

class Social_Module : public engine::Component {
  public:
    static Social_Module* Instance;

    Social_UIControllerHooks uiController;
    engine::Ref<Social_Receiver> receiver;
    engine::Ref<Social_ServerAPI> serverApi;
    bool enableInEditor = false;
    engine::Ref<Social_API> API; // the facade on the module's own object
    std::optional<Social_Data> Data;
    bool refferalSystemEnabled = false;
    std::vector<RuntimePlatform> refCodeEnablePlatforms = {
        RuntimePlatform::Android, RuntimePlatform::WindowsEditor, RuntimePlatform::OSXEditor};

    // The game controller's consent step and edition.
    struct Hooks {
        std::function<void(std::function<void()> onDone)> OpenGDPRWindow;
        std::function<bool()> IsItProVersion;

        template <class V> void hooks(V& v) const {
            v("OpenGDPRWindow", "accounts", OpenGDPRWindow);
            v("IsItProVersion", "accounts", IsItProVersion);
        }
    };
    Hooks hooks;

    Social_Module();
    ~Social_Module() override;

    bool Enabled() const;
    Social_Receiver* Receiver() const { return receiver.get(); }
    Social_ServerAPI* ServerApi() const { return serverApi.get(); }
    const Social_UIControllerHooks& UIController() const { return uiController; }

    // The start-up step; `callback` runs on every path, at once or when the player is done.
    // The catalogue's switches and reward table are written into `data` too.
    void Init(Social_Data& data, const Social_JsonServerData& serverData, std::function<void()> callback);
    void OnPassStory();
    void OnPurchase();
    // The chapter-finished hook: the group window after the third chapter, the invite
    // window once after that.
    void OnPassChapter(int totalChaptersCount, std::function<void()> callback);
    // Runs the callback at once after the first entry, else on the consent window's accept.
    void ShowPolicy(bool firstEntryMade, std::function<void()> callback);
    void OnProfileOpen() {}

    template <class V> void fields(V& v) {
        v("receiver", receiver);
        v("serverApi", serverApi);
        v("enableInEditor", enableInEditor);
        v("refferalSystemEnabled", refferalSystemEnabled);
    }

    static void ResetForTests() { Instance = nullptr; }

  protected:
    void awake() override;

  private:
    void OnFirstEntry(std::function<void()> callback);
};

ENGINE_REGISTER_COMPONENT(Social_Module, engine::Component, "Social_Module");
