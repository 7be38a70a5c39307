#pragma once
// The client side of the referral server: registering the player, entering a friend's code,
// pending rewards and referred friends, taken rewards, the social-network id, the first
// finished story and purchase, the push token, the balance and translation reviews. There
// is no transport to the server: each send operation checks its guard, logs and builds its
// body, and returns it (none when the guard stopped it), for a transport to take.
//
// Logs never carry a proof, the server-issued secret or a social-network id.
#include "accounts/SocialData.h"
#include "accounts/Token.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Social_ServerAPI : public engine::Component {
  public:
    using Body = std::optional<nlohmann::ordered_json>;

    // Replies would come back through these; windows subscribe with themselves as owner so
    // that a closed window is dropped. Only OnInit is raised in this system.
    static inline std::function<void()> RegestrationCallback;
    static inline engine::Event<> ReferralCallback;
    // A refused code: the localisation key of the error message.
    static inline engine::Event<const std::string&> RefCodeErrCallback;
    // An accepted code: the friend's display name, photo URL and gender code.
    static inline engine::Event<const std::string&, const std::string&, int> RefCodeSuccessCallback;
    static inline engine::Event<> OnInit;

    ~Social_ServerAPI() override;

    // The module's start-up step: initialises the client once.
    void Connect();
    // What to do once the connection to the server opens; acts only the first time.
    void OnConnection();

    Body SendConnectionData();
    Body SendRewardCheck();
    // Given an owner (a window), the callbacks are dropped with it, and they replace that
    // owner's earlier ones, so a second request does not answer the window twice.
    Body SendReferralCheck(std::function<void()> callback = {}, const engine::Entity* owner = nullptr);
    Body GetReferralList();
    Body SendRefferralEnter(const std::string& code, std::function<void(const std::string&)> onError = {},
                            std::function<void(const std::string&, const std::string&, int)> onSuccess = {},
                            const engine::Entity* owner = nullptr);
    Body SendRewardReceive(const std::vector<int>& rewardIds);
    Body SendVkId(int64_t id, const std::string& photoUrl);
    Body SendFbId(int64_t id, const std::string& photoUrl);
    Body SendEndStorie();
    Body SendFirstBuy();
    Body SendPushToken(const std::string& pushToken);
    // These two build no body; true when the guard let them act.
    bool SendBalance(int diamonds, int tickets);
    bool SendLocalizationReview(const std::string& language, const std::string& bookId, int chapterN,
                                int rating, const std::string& comment);

    static void SetRegestrationCallback(std::function<void()> callback);

    // {"id", "sub_id", "open_token", "secret_token"} of a user, with a fresh proof of the id.
    static nlohmann::ordered_json AuthData(const Social_UserData& user, Token& token);
    // "ios", "android", else the running platform's own name.
    static std::string PlatformName();

    bool IsInited() const { return _inited; }
    bool IsOpen() const { return _isOpen; }

    static void ResetForTests();

  private:
    void Init();
    // The saved user record (a fresh one before the module has its data).
    Social_UserData User() const;
    Body WithAuth(nlohmann::ordered_json fields = nlohmann::ordered_json::object());

    std::unique_ptr<Token> _token; // while absent every guarded operation does nothing
    bool _isOpen = false;
    bool _inited = false;
};

ENGINE_REGISTER_COMPONENT(Social_ServerAPI, engine::Component, "Social_ServerAPI");
