/*
 * Builds a complete window environment for each test and takes it apart again. The constructor
 * works in order: device and language, then the save, the social module with its components, and
 * last the area with its controller. A test then shows a window through the controller, runs a
 * frame, finds it with open() and taps it. Answers come from outside the window, through the
 * scripted network or by invoking the server's static callbacks. Those statics outlive a test, so
 * the destructor clears them.
 */
#pragma once
// The social windows on the units fixture: an in-memory save with the module's record, the
// social module with its referral client (connected) and native receiver, a network whose
// sign-in and membership answers the test gives, the localisation table in the language a
// test picks, and the window controller over the whole screen.
#include "accounts/ImageDownloader.h"
#include "accounts/Social_API.h"
#include "accounts/Social_Module.h"
#include "accounts/Social_Receiver.h"
#include "accounts/Social_ServerAPI.h"
#include "accounts/windows/SocialWindowsWiring.h"
#include "accounts/windows/Social_UIController.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"
#include "foundation/AppPlatform.h"
#include "foundation/LocalizController.h"
#include "foundation/SaveLoadSystem.h"
#include "tests/foundation/UnitsFixture.h"
#include "tests/foundation/FoundationTestSupport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace social_windows_test {

// A network that records what it is asked and answers when the test says.
struct ScriptedNetwork : ISocialAPI {
    // Requests in the order they came. Init, GetUserInfo and CancelAuth leave no entry, so an
    // exact comparison of the list does not notice them.
    std::vector<std::string> calls;
    // Holds one unanswered sign-in; a second Auth before the answer replaces the first.
    AuthCallback pendingAuth;
    std::function<void(bool)> pendingCheck;
    void Init() override {}
    // The failure callback is dropped, so a test can answer a sign-in only with success.
    void Auth(AuthCallback callback, Failure) override {
        calls.push_back("Auth");
        pendingAuth = std::move(callback);
    }
    void GetUserInfo() override {}
    void SendReferralCode(const std::string&, const std::string&) override { calls.push_back("Share"); }
    void OpenGroup(const std::string&) override { calls.push_back("OpenGroup"); }
    void CheckGroup(int64_t, std::function<void(bool)> callback) override {
        calls.push_back("CheckGroup");
        pendingCheck = std::move(callback);
    }
    void CancelAuth() override {}
    void signIn() {
        // The slot is emptied before the callback runs, so a request made from inside the callback
        // is kept for the next answer. With nothing pending the call does nothing.
        if (auto done = std::exchange(pendingAuth, {})) done(Social_TempSocialApiData{});
    }
    void answerMember(bool member) {
        // Emptied first, as in signIn(): one request gets one answer.
        if (auto done = std::exchange(pendingCheck, {})) done(member);
    }
};

class SocialWindowsTest : public units_test::UnitTest {
  protected:
    // First member, so it is built before the others and destroyed after them.
    engine::log::Capture log;
    // Stands before sls, which is built on it and must be destroyed first. Tests also read it
    // directly to see what was really stored.
    engine::StoredSettings settings = std::move(engine::StoredSettings::open(":memory:").value());
    // Optional because it can be built only in the constructor body, once the language and the
    // links are ready.
    std::optional<SaveLoadSystem> sls;
    // Shared with the Social_API component, so a test reads the calls from the very object the
    // windows talk to.
    std::shared_ptr<ScriptedNetwork> network = std::make_shared<ScriptedNetwork>();
    // These raw pointers own nothing: the objects and components behind them are made through the
    // engine.
    Social_Module* module = nullptr;
    Social_ServerAPI* server = nullptr;
    Social_Receiver* receiver = nullptr;
    Social_UIController* controller = nullptr;
    engine::Object* area = nullptr;
    LocalizController* localiz = nullptr;

    explicit SocialWindowsTest(engine::SystemLanguage language = engine::SystemLanguage::English) {
        RegisterSocialWindowTypes();
        // The device is one object for the whole process. Without the reset, links opened or a
        // quit requested by an earlier test would be counted in this one.
        engine::Device::instance().reset();
        engine::Device::instance().setTestMode(true);
        // Set before useLanguage(), whose Init() call needs the texts' source; the destructor sets
        // it back to null.
        LocalizController::resources = &units_test::sourceResources();
        localiz = &engine->createObject("Localisation").addComponent<LocalizController>();
        useLanguage(language);

        SaveSystemLinks links;
        links.catalogue = foundation_test::StartingBalances;
        sls.emplace(settings, links);
        sls->Init();

        engine::Object& social = engine->createObject("Social");
        Social_API& api = social.addComponent<Social_API>();
        server = &social.addComponent<Social_ServerAPI>();
        social.addComponent<ImageDownloader>();
        receiver = &engine->createObject("VKPluginReceiver", &social).addComponent<Social_Receiver>();
        module = &social.addComponent<Social_Module>();
        module->receiver = receiver;
        module->serverApi = server;
        module->API = &api;
        api.socialApi = network;
        server->Connect();
        // Data has to exist before the reference below is taken, and user() reads through it as
        // well.
        module->Data = Social_Data();
        Social_RewardsData& rewards = module->Data->rewardData;
        // Each bonus is hearts, tickets and a third amount. The hearts differ, 10, 5, 20 and 15,
        // so a checked number tells which bonus was used.
        rewards.registrationBonus = {10, 2, 0};
        rewards.storyPassBonus = {5, 1, 0};
        rewards.firstBuyBonus = {20, 3, 0};
        rewards.groupBonus = {15, 4, 0};

        area = &engine->createObject("SocialWindows", canvas);
        engine::RectFields f;
        // Anchors at opposite corners with no extra size make the area cover its parent canvas.
        f.anchorMin = {0, 0};
        f.anchorMax = {1, 1};
        f.sizeDelta = {0, 0};
        area->setRect(f);
        controller = &area->addComponent<Social_UIController>();
        // EXPECT, because the ASSERT macros cannot be used in a constructor. Wiring comes after
        // the controller has been added.
        EXPECT_TRUE(WireSocialWindows(*module, *engine).empty());
        step();
    }

    ~SocialWindowsTest() override {
        // A handler left in these static callbacks could run in the next test against a window
        // that is gone. The registration one is a single slot, the others are lists.
        Social_ServerAPI::RegestrationCallback = nullptr;
        Social_ServerAPI::RefCodeErrCallback.removeAll();
        Social_ServerAPI::RefCodeSuccessCallback.removeAll();
        Social_ServerAPI::ReferralCallback.removeAll();
        Social_Module::ResetForTests();
        ImageDownloader::ResetForTests();
        AppPlatform::SetSystemLanguage(static_cast<int>(engine::SystemLanguage::English));
        LocalizController::Instance = nullptr;
        LocalizController::CurrentLanguage = LocalizController::Language::English;
        LocalizController::resources = nullptr;
        engine::Device::instance().reset();
    }

    // The platform language is set first, then the table is initialised again. Call it before
    // opening a window, whose texts are filled on opening.
    void useLanguage(engine::SystemLanguage language) {
        AppPlatform::SetSystemLanguage(static_cast<int>(language));
        localiz->Init();
    }
    Social_UserData& user() { return module->Data->userData; }
    int hearts() const { return sls->Hearts; }
    int tickets() const { return sls->Tickets; }

    // The first live component of type T under the window area, or none.
    template <class T> T* open() const {
        T* found = nullptr;
        area->visit([&](engine::Object& o) {
            // Skips a closed window still waiting to be destroyed, and once found is set no later
            // match replaces it.
            if (found || !o.activeInHierarchy() || o.isPendingDestroy()) return false;
            if (T* t = o.getComponent<T>()) found = t;
            return !found;
        });
        return found;
    }
    template <class T> int count() const {
        int n = 0;
        area->visit([&](engine::Object& o) {
            // Counts objects, so several windows of one type show up here where open() would give
            // just the first.
            if (!o.isPendingDestroy() && o.activeInHierarchy() && o.getComponent<T>()) ++n;
            return true;
        });
        return n;
    }
    // A tap on the object's centre, handled in the next frame; false when something else is on top.
    bool tap(engine::Object& o) {
        // The frame runs only after a tap that landed. For two taps within one frame, call
        // ui->tap() directly.
        if (!ui->tap(o)) return false;
        step();
        return true;
    }
    bool tap(engine::Component& c) { return tap(c.object()); }
    // An unset reference gives false instead of being followed.
    template <class C> bool tap(const engine::Ref<C>& c) { return c && tap(c->object()); }
    static bool shown(const engine::Object* o) { return o && o->activeInHierarchy(); }
    template <class C> static bool shown(const engine::Ref<C>& c) {
        // A reference to an Object is asked directly, one to a component through its object. The
        // branch not taken is not compiled, so Object needs no object() method.
        if constexpr (std::is_same_v<C, engine::Object>)
            return c && c->activeInHierarchy();
        else
            return c && c->object().activeInHierarchy();
    }
    // An unset reference yields a visible marker, so a failed comparison tells it from a blank
    // text.
    static std::string textOf(const engine::Ref<engine::TextElement>& t) { return t ? t->text() : "<none>"; }
    bool logged(const std::string& fragment) const {
        // Searches everything captured so far, so a line from an earlier step of the test still
        // counts.
        for (const auto& line : log.lines())
            if (line.text.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Types into the entry as the keyboard would: one change per character.
    static void type(engine::InputField& field, const std::string& typed) {
        // Reads the field again for each character, so a change made by the field's handler is
        // kept: "ab" goes through "A" to "AB". It goes byte by byte, so typed has to be plain
        // ASCII.
        for (char c : typed) field.setText(field.text() + c);
    }
};

class SocialWindowsRussianTest : public SocialWindowsTest {
  protected:
    // The language is in place before the save and the module are built, unlike a later call to
    // useLanguage().
    SocialWindowsRussianTest() : SocialWindowsTest(engine::SystemLanguage::Russian) {}
};

} // namespace social_windows_test
