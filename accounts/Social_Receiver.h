#pragma once
// The receiver of the plug-ins' native text messages: a kind and a JSON body joined by "|".
// A signed-in profile updates the saved record; the other kinds reach their listeners. A
// message that does not read changes nothing.
#include "accounts/SocialMessages.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

class Social_Receiver : public engine::Component {
  public:
    static constexpr const char* ObjectName = "VKPluginReceiver";
    static constexpr const char* AUTH_INFO = "authInfo";
    static constexpr const char* GROUP_INFO = "groupInfo";
    static constexpr const char* RETURN_DATA = "returnData";
    static constexpr const char* SHARE_CALLBACK = "shareCallback";

    // Windows listen with themselves as owner, so a closed window is dropped.
    engine::Event<> shareCallback;
    engine::Event<bool> groupInfoCallback;
    engine::Event<const AuthInfo&> getDataCallback;

    // The entry the native side calls with one message.
    void ReciveData(const std::string& message);

    // The native side: hands a message to the receiver object of the running engine, by its
    // name, as the plug-ins address it. False when there is none.
    static bool Deliver(engine::Engine& engine, const std::string& message);
    // The device's share sheet and share class report a completed share this way.
    static void ShareCompleted();

  protected:
    void awake() override;
};

ENGINE_REGISTER_COMPONENT(Social_Receiver, engine::Component, "Social_Receiver");
