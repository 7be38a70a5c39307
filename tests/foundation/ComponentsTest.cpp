// The localisation controller and the error re-raiser as scene components, the timed
// routine helpers on the frame loop, and the device facts handed to the foundation.
#include "FoundationTestSupport.h"

#include "engine/base/Log.h"
#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "foundation/CoroutineTemplate.h"
#include "foundation/Culture.h"
#include "foundation/DeviceWiring.h"
#include "foundation/ExceptionExtention.h"
#include "foundation/JsonHelper.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace foundation_test;

namespace {

// Runs scene components and timed routines on an engine that advances only when a test steps its
// manual clock, at 30 frames a second. A test creates an object, starts something on it, steps a
// chosen number of frames and then checks what was logged, called or destroyed. The clock is
// declared before the engine because the engine is built with its address. The device test at the
// end needs no frames: it hands over device facts and reads them back from static platform,
// culture and data folder settings, which it sets again before leaving.
class OnTheFrameLoop : public ::testing::Test {
  protected:
    engine::ManualClock clock;
    engine::Engine engine{&clock};
};

// An empty component that serves as the owner the routine helpers start their routines on.
struct Host : engine::Component {};

// What a fade needs of a graphic.
struct FakeGraphic : engine::Component {
    engine::Color c{1, 1, 1, 1};
    engine::Color color() const { return c; }
    void setColor(engine::Color v) { c = v; }
};

} // namespace

TEST_F(OnTheFrameLoop, LocalizControllerRegistersOnceAndADuplicateLeaves) {
    PinnedWorld world;
    AppPlatform::SetSystemLanguage(SystemLanguage::Ukrainian);
    auto resources = engine::Resources::load(std::string(STORIES_SOURCE_DIR) + "/resources");
    ASSERT_TRUE(resources.ok());
    // The static pointer refers to a local object, so it must be set back to null before this test
    // returns.
    LocalizController::resources = &*resources;

    engine.registerScene(
        "Main", nlohmann::json::parse(
                    R"({"roots":[{"name":"MainControllers","components":[{"type":"LocalizController"}]}]})"));
    engine::Object& startUp = engine.createObject("StartUpControllers");
    LocalizController& first = startUp.addComponent<LocalizController>();
    // Init is called by hand, so the instance is registered and the table loaded before any frame
    // has run.
    first.Init();
    EXPECT_EQ(LocalizController::Instance, &first);
    // A Ukrainian device gets the Russian texts.
    EXPECT_EQ(LocalizController::CurrentLanguage, LocalizController::Language::Russian);
    EXPECT_EQ(Localiz::G("NoConnectionTitle"), "Нет соединения") << "the packaged table, Russian column";

    engine::Object& other = engine.createObject("Duplicate");
    LocalizController& duplicate = other.addComponent<LocalizController>();
    duplicate.Init();
    // The duplicate's object goes during this frame, so the references to it must not be used from
    // here on.
    clock.step(1);
    EXPECT_EQ(engine.findObject("Duplicate"), nullptr) << "a second controller destroys its object";
    EXPECT_EQ(LocalizController::Instance, &first);

    engine.loadScene("Main"); // the start-up scene's controller goes with its scene
    clock.step(1);
    // The old controller has given up the slot, and the one loaded with the scene does not take it
    // until its own Init runs.
    ASSERT_EQ(LocalizController::Instance, nullptr);
    engine::Object* main = engine.findObject("MainControllers");
    ASSERT_NE(main, nullptr);
    main->getComponent<LocalizController>()->Init();
    EXPECT_EQ(LocalizController::Instance, main->getComponent<LocalizController>());

    // Clears the pointer to the local resources and at the same time sets up the missing table
    // case: Init logs an error, and a lookup returns its key with a # in front.
    LocalizController::resources = nullptr;
    engine::log::Capture capture;
    LocalizController standalone;
    standalone.Init();
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, "LocalizTable is missing"));
    EXPECT_EQ(Localiz::G("NoConnectionTitle"), "#NoConnectionTitle");
}

TEST_F(OnTheFrameLoop, AnErrorShownIsRaisedOneFrameLaterAsUnhandled) {
    engine::log::Capture capture;
    ExceptionExtention::ShowException("while loading",
                                      std::make_exception_ptr(std::runtime_error("disk full")));
    ExceptionExtention* instance = ExceptionExtention::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(ExceptionExtention::Instance(), instance);
    // Nothing is logged in the frame that reports the error; the raise waits for the next step.
    EXPECT_FALSE(capture.contains(engine::log::Level::Error, "while loading"));
    clock.step(1);
    // The expected text is a line of 31 underscores, then the caller's message, then the
    // exception's own text.
    const std::string banner = std::string(31, '_') + "\nwhile loading\ndisk full";
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, banner));
    EXPECT_EQ(instance->routineCount(), 0u) << "the raise ended the routine";
}

TEST_F(OnTheFrameLoop, LerpRisesToItsEndValueThenRunsTheEndAction) {
    Host& host = engine.createObject("Host").addComponent<Host>();
    struct Case {
        bool pingPong;
        float last;
    };
    // Both cases run from 0 to 10 in one second; with pingPong set the value then returns, so the
    // last one is 0.
    for (Case c : {Case{false, 10.0f}, Case{true, 0.0f}}) {
        std::vector<float> values;
        // Holds how many values had arrived when the end action ran. It stays -1 if the action is
        // not called, and is too small if the action comes before the last value.
        int endedAfter = -1;
        CoroutineTemplate::Settings settings;
        settings.pingPong = c.pingPong;
        CoroutineTemplate::LerpCoroutine(
            host, 1.0f, 0.0f, 10.0f, [&](float v) { values.push_back(v); },
            [&] { endedAfter = static_cast<int>(values.size()); }, settings);
        // One way takes about 30 frames and there and back about 60, so 40 and 70 leave room to
        // finish. The routine must end within this iteration, as its callbacks refer to the
        // iteration's locals.
        clock.step(c.pingPong ? 70 : 40);
        ASSERT_GE(values.size(), 30u) << "one value a frame over a second at 30 fps";
        EXPECT_EQ(values.back(), c.last);
        EXPECT_EQ(endedAfter, static_cast<int>(values.size())) << "the end action follows the last value";
        EXPECT_EQ(values.front(), 0.0f);
        size_t peak = 0;
        // Climbs while values rise and stops at the first that does not: for 0, 5, 10, 5, 0 the
        // peak is index 2. A one-way run must climb to its last index.
        while (peak + 1 < values.size() && values[peak + 1] > values[peak])
            ++peak;
        EXPECT_LE(values[peak], 10.0f);
        if (!c.pingPong) {
            EXPECT_EQ(peak, values.size() - 1) << "strictly rising";
            EXPECT_LT(values[values.size() - 2], 10.0f) << "below 10 until the end";
        } else {
            for (size_t i = peak + 1; i < values.size(); ++i)
                EXPECT_LE(values[i], values[i - 1]) << "back down to the start";
        }
    }
}

TEST_F(OnTheFrameLoop, DelayedActionsStopAndRestart) {
    Host& host = engine.createObject("Host").addComponent<Host>();
    std::vector<std::string> ran;
    // A search field: each key stops the pending search and schedules a new one.
    CoroutineItem search = CoroutineTemplate::WaitAndDoCoroutine(host, 0.5f, [&] { ran.push_back("a"); });
    // 10 frames are a third of a second, so the first action is still waiting when it is stopped.
    clock.step(10);
    search.Stop();
    search = CoroutineTemplate::WaitAndDoCoroutine(host, 0.5f, [&] { ran.push_back("ab"); });
    // 14 frames are about 0.47 s, just short of the new delay. The stopped action would have been
    // due by now, 24 frames after its start, so an empty list also proves that Stop worked.
    clock.step(14);
    EXPECT_TRUE(ran.empty());
    // 16 frames are about 0.53 s, past the delay.
    clock.step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"ab"}));

    CoroutineTemplate::DoAfterNextFrameCoroutine(host, [&] { ran.push_back("next"); });
    EXPECT_EQ(ran.size(), 1u) << "never in the frame that asked";
    clock.step(1);
    EXPECT_EQ(ran.back(), "next");

    FakeGraphic& graphic = engine.createObject("Poster").addComponent<FakeGraphic>();
    // Starts half transparent, with colour channels at 0, so a fade that also touched red, green
    // or blue would show.
    graphic.c = engine::Color{0, 0, 0, 0.5f};
    bool faded = false;
    CoroutineTemplate::ChangeAlpha(host, 0.3f, graphic, 1.0f, [&] { faded = true; });
    // 12 frames are 0.4 s, enough for a fade of 0.3 s.
    clock.step(12);
    EXPECT_TRUE(faded);
    EXPECT_EQ(graphic.c, (engine::Color{0, 0, 0, 1.0f})) << "only the alpha moves";
}

TEST(DeviceWiring, DeviceFactsReachTheFoundation) {
    struct Case {
        const char* locale;
        const char* culture;
    };
    // An encoding after the dot or a modifier after the @ is dropped, the language becomes lower
    // case, the region upper case, and a hyphen joins them. C, POSIX and an empty locale give an
    // empty culture name.
    for (Case c : {Case{"ru_RU.UTF-8", "ru-RU"}, Case{"de_de@euro", "de-DE"}, Case{"pt-br", "pt-BR"},
                   Case{"C", ""}, Case{"", ""}, Case{"POSIX", ""}})
        EXPECT_EQ(DeviceWiring::CultureNameOf(c.locale), c.culture) << c.locale;

    engine::Device device;
    device.setPlatform(engine::PlatformKind::IPhone);
    device.setSystemLanguage(engine::SystemLanguage::Belarusian);
    // The locale is passed in as text, so the result does not depend on the machine that runs the
    // test.
    DeviceWiring::ApplyDevice(device, "ru_RU.UTF-8");
    EXPECT_EQ(AppPlatform::Current(), RuntimePlatform::IPhonePlayer);
    EXPECT_TRUE(AppPlatform::IsPhone());
    EXPECT_EQ(AppPlatform::SystemLanguage(), SystemLanguage::Belarusian);
    EXPECT_EQ(CultureInfo::Current().name, "ru-RU");
    EXPECT_EQ(CultureInfo::Current().decimalMark, ',');

    DeviceWiring::UsePackagedData("packaged/data");
    EXPECT_EQ(JsonHelper::getPath("offers.json"), "packaged/data/offers.json");

    // A default device with the C locale replaces the iPhone facts, which also shows that applying
    // a device a second time overwrites the first.
    DeviceWiring::ApplyDevice(engine::Device(), "C");
    EXPECT_EQ(AppPlatform::Current(), RuntimePlatform::Other);
    EXPECT_EQ(CultureInfo::Current().name, "");
    // The data folder and the system language are static and outlive this test, so both are set to
    // fixed values before it ends.
    JsonHelper::dataFolder = "resources/data";
    AppPlatform::SetSystemLanguage(SystemLanguage::English);
}
