#pragma once
// The chat mode on the unit framework: the UI engine on a manual clock (32 frames a
// second), an in-memory save, the player as a social user, the chat stand-in (content server
// and request API) on an ephemeral loopback port serving a copy of the sample chat content,
// and the mode installed over a bare home screen manager with the packed chat templates.
#include "accounts/Social_Module.h"
#include "chat/ChatHooks.h"
#include "chat/DialogMenu.h"
#include "chat/DownMenu.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"
#include "chat/Tost.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/TextElement.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "home/UIManager.h"
#include "tests/foundation/UnitsFixture.h"
#include "tools/backend/ChatServer.h"
#include "tests/foundation/FoundationTestSupport.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace chat_ui_test {

inline std::string SampleChatContent() {
    return std::string(STORIES_SOURCE_DIR) + "/content/chat";
}

class ChatUiTest : public units_test::UnitTest {
  protected:
    static constexpr int kPlayer = 2001;

    engine::ManualTimeSource time{engine::DateTime(2024, 6, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc)};
    engine::ScopedTimeSource scopedTime{time};
    engine::log::Capture log;
    engine::StoredSettings settings = std::move(engine::StoredSettings::open(":memory:").value());
    std::optional<SaveLoadSystem> sls;
    backend::ChatServer server{options()};
    std::unique_ptr<engine::HttpClient> http = std::make_unique<engine::HttpClient>();
    UIManager* home = nullptr;
    Social_Module* social = nullptr;
    engine::Object* mode = nullptr;

    static backend::ChatOptions options() {
        backend::ChatOptions o;
        o.contentDir = SampleChatContent();
        return o;
    }

    ChatUiTest() {
        EXPECT_TRUE(server.start().ok());
        engine->addPhaseCallback(engine::Phase::Platform, "http", [this] {
            if (http) http->poll();
        });
        SaveSystemLinks links;
        links.catalogue = foundation_test::StartingBalances;
        sls.emplace(settings, links);
        sls->Init();

        social = &engine->createObject("Social").addComponent<Social_Module>();
        social->Data = Social_Data{};
        social->Data->userData.id = kPlayer;

        UIManager::ResetForTests();
        home = &engine->createObject("UIManager").addComponent<UIManager>();
        home->CanvasRect = canvas;
        home->popUpParent = &engine->createObject("PopUps", canvas);
    }

    ~ChatUiTest() override {
        UIManager::ResetForTests();
        http.reset();
        server.stop();
    }

    // Installs the mode with the save's chat state; `author` makes the player an author.
    void install(bool author = true) {
        if (!sls->Data.CM_Data) sls->Data.CM_Data = ChatStories::Data();
        sls->Data.CM_Data->isAuthor = author;
        mode = InstallChatMode(*home, ChatModeServices{http.get(), server.apiUrl(), server.baseUrl()});
        InitChatMode(); // as the start-up does once the save is loaded
        settle();
    }

    ChatStories::Data& chat() { return *sls->Data.CM_Data; }
    Social_UserData& user() { return social->Data->userData; }

    // Registers the player on the chat backend as the become-author flow does (a new id,
    // the old one kept, the issued secret); the mode must be installed.
    int registerPlayer(const std::string& firstName = "Ann") {
        std::optional<int> id;
        SocketConnector::Instance->BecomeAuthor(Social_TempSocialApiData{77, firstName, "Lee", ""},
                                                [&](int newId) { id = newId; });
        settle();
        EXPECT_TRUE(id);
        user().subId = user().id;
        user().id = id.value_or(-1);
        return user().id;
    }
    ModuleC& shell() { return *ModuleC::Instance; }

    // Steps frames until `done` holds; while requests are in flight each frame also waits a
    // little real time for the loopback server's thread (bounded).
    bool pump(const std::function<bool()>& done,
              std::chrono::milliseconds realLimit = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + realLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step(1);
            if (http && http->pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void settle() {
        pump([this] { return !http || http->pendingCount() == 0; });
        step(3);
    }

    // The first live component of type T under the canvas.
    template <class T> T* find() const {
        for (T* t : canvas->getComponentsInChildren<T>(false))
            if (!t->object().isTemplate()) return t;
        return nullptr;
    }
    static std::string text(engine::Object& root, const std::string& path) {
        engine::Object* o = root.findPath(path);
        auto* t = o ? o->getComponent<engine::TextElement>() : nullptr;
        return t ? t->text() : "<none>";
    }
};

} // namespace chat_ui_test
