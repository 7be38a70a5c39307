#pragma once
// The social module's start-up step and game hooks: it takes the per-platform switches and
// the reward table from the catalogue into the saved social record, and either runs the
// first-entry step (module on) or the consent step (module off) before the start-up goes
// on. The sign-in, referral-server and window collaborators are reached through hooks.
#include "accounts/SocialData.h"
#include "engine/core/Component.h"
#include "foundation/AppPlatform.h"
#include "story/CatalogueValues.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The referral-server client as far as the rest of the game calls it.
class Social_ServerAPI {
  public:
    // Reports nothing to any server; notes the call when the player holds a login token.
    void SendBalance(int hearts, int tickets);
    std::function<const Social_Data*()> data;
};

class Social_Module : public engine::Component {
  public:
    static Social_Module* Instance;

    // Collaborators of the social feature; an empty hook is skipped (a window hook that
    // is empty lets the step go on at once).
    struct Hooks {
        std::function<void()> ApiInit;          // social-network facade
        std::function<void()> ServerApiConnect; // referral server
        std::function<void(std::function<void()> onDone)> ShowWelcomUICode;
        std::function<void()> SendEndStorie;
        std::function<void()> ShowStoryPassReward;
        std::function<void()> SendFirstBuy;
        // The game controller's consent step and edition.
        std::function<void(std::function<void()> onDone)> OpenGDPRWindow;
        std::function<bool()> IsItProVersion;
    };

    Hooks hooks;
    Social_ServerAPI serverApi;
    bool enableInEditor = false;
    std::optional<Social_Data> Data;
    bool refferalSystemEnabled = false;
    std::vector<RuntimePlatform> refCodeEnablePlatforms = {
        RuntimePlatform::Android, RuntimePlatform::WindowsEditor, RuntimePlatform::OSXEditor};

    Social_Module();
    ~Social_Module() override;

    bool Enabled() const;
    // The start-up step; `callback` runs on every path, at once or when the player is done.
    // The catalogue's switches and reward table are written into `data` too.
    void Init(Social_Data& data, const Social_JsonServerData& serverData, std::function<void()> callback);
    void OnPassStory();
    void OnPurchase();

    static void ResetForTests() { Instance = nullptr; }

  private:
    void OnFirstEntry(std::function<void()> callback);
};
