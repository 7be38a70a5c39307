/*
 * Drives a Device in test mode and checks what it records, what it reports and when it calls back.
 * Requests such as a share or a clipboard write end up in a log that keeps their kind and text
 * arguments in call order. Facts about the platform are set by the test and read back, and reset
 * returns them to their defaults. Answers from the gallery, the cropper and the camera arrive
 * through poll, so a test must poll before it looks at a result. Focus listeners are told within
 * setFocused itself.
 */
#include "engine/device/Device.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

using engine::Device;
using engine::DeviceCallKind;
using engine::NetworkReachability;
using engine::Rect;

namespace {

class TestDevice : public testing::Test {
  protected:
    // Switched on before the body of each test, so no request below is made outside test mode.
    TestDevice() { device.setTestMode(true); }
    Device device;
};

// A fresh folder, removed with its contents.
struct Folder {
    // The random number keeps folders of different runs apart, so that one run is unlikely to
    // remove the files of another.
    Folder()
        : path(std::filesystem::temp_directory_path() /
               ("stories-device-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    // The content is a single letter, so the picker cannot depend on decoding the file. The stream
    // is a temporary and is closed before the function returns.
    void touch(const std::string& name) const { std::ofstream(path / name) << "x"; }
    std::filesystem::path path;
};

} // namespace

TEST_F(TestDevice, RequestsAreRecordedInOrder) {
    device.setKeepAwake(true);
    device.setClipboardText("PROMO-42");
    device.share("Invite", "Read with me");
    device.shareLink("Read with me", "https://example.com/s/1");
    device.requestReview();
    // Checked before the call to quit, to show that none of the earlier requests sets the flag.
    EXPECT_FALSE(device.quitRequested());
    device.quit();

    EXPECT_TRUE(device.keepAwake());
    EXPECT_TRUE(device.quitRequested());
    EXPECT_EQ(device.clipboardText(), "PROMO-42");
    struct Expected {
        DeviceCallKind kind;
        std::vector<std::string> args;
    };
    // Arguments are kept as text, so the flag of setKeepAwake appears as "1". Requests without
    // parameters have an empty list.
    const std::vector<Expected> expected{
        {DeviceCallKind::KeepAwake, {"1"}},
        {DeviceCallKind::Clipboard, {"PROMO-42"}},
        {DeviceCallKind::Share, {"Invite", "Read with me"}},
        {DeviceCallKind::ShareLink, {"Read with me", "https://example.com/s/1"}},
        {DeviceCallKind::ReviewPrompt, {}},
        {DeviceCallKind::Quit, {}},
    };
    const auto& calls = device.log().calls();
    // Ends the test on a difference in count, because the loop indexes expected with the positions
    // of calls.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].args, expected[i].args);
    }
}

TEST_F(TestDevice, SafeAreaIsTheWholeScreenUntilOneIsSet) {
    device.setScreenSize(1170, 2532);
    EXPECT_EQ(device.safeArea(), (Rect{0, 0, 1170, 2532}));
    EXPECT_FLOAT_EQ(device.screenAspect(), 1170.f / 2532.f);
    device.setSafeArea({0, 102, 1170, 2369});
    // A safe area that was set does not follow the screen: it stays 1170 wide on a screen of 1080.
    device.setScreenSize(1080, 1920);
    EXPECT_EQ(device.safeArea(), (Rect{0, 102, 1170, 2369}));
    // From here on the area is derived from the current screen size again, not from the one that
    // held when the area was set.
    device.clearSafeArea();
    EXPECT_EQ(device.safeArea(), (Rect{0, 0, 1080, 1920}));
}

TEST_F(TestDevice, ForcedOfflineWinsOverWhatThePlatformReports) {
    struct Case {
        NetworkReachability reported;
        bool forced;
        NetworkReachability seen;
    };
    // Covers the four combinations. Forcing can only take the network away: with a reported None
    // it makes no difference.
    const Case cases[] = {
        {NetworkReachability::Any, false, NetworkReachability::Any},
        {NetworkReachability::Any, true, NetworkReachability::None},
        {NetworkReachability::None, false, NetworkReachability::None},
        {NetworkReachability::None, true, NetworkReachability::None},
    };
    for (const Case& c : cases) {
        // Both values are set in each round, so no case depends on the one before it.
        device.setReachability(c.reported);
        device.setForcedOffline(c.forced);
        EXPECT_EQ(device.reachability(), c.seen);
    }
}

TEST_F(TestDevice, ResetRestoresTheDesktopFacts) {
    device.setPlatform(engine::PlatformKind::IPhone);
    device.setEditor(true);
    device.setAppVersion("1.4.2");
    device.setAcceleration({0.1f, -0.9f, 0});
    device.setForcedOffline(true);
    device.quit();
    // Clears the facts, the quit request and the log together, but leaves test mode on, as the
    // last check shows. A test can therefore reset halfway and go on.
    device.reset();
    EXPECT_EQ(device.platform(), engine::PlatformKind::Other);
    EXPECT_EQ(device.platformName(), "linux");
    EXPECT_FALSE(device.isEditor());
    EXPECT_EQ(device.appVersion(), "");
    EXPECT_EQ(device.acceleration(), (engine::Vec3{}));
    EXPECT_EQ(device.reachability(), NetworkReachability::Any);
    EXPECT_FALSE(device.quitRequested());
    EXPECT_FALSE(device.isDarkMode());
    EXPECT_TRUE(device.log().calls().empty());
    EXPECT_TRUE(device.testMode());
}

TEST_F(TestDevice, GalleryPickerTakesTheFirstImageOrCancels) {
    Folder withImages, withoutImages;
    withImages.touch("b.png");
    // Expected to win over b.png by name, and its upper-case ending must count as an image. The
    // text file and the folder below both sort before it, so they have to be skipped by kind.
    withImages.touch("a.JPG");
    withImages.touch("0-notes.txt");
    std::filesystem::create_directories(withImages.path / "0.png"); // a folder, not an image
    withoutImages.touch("readme.txt");
    struct Case {
        const char* what;
        std::filesystem::path folder;
        std::optional<std::string> picked;
    };
    const Case cases[] = {
        {"images", withImages.path, (withImages.path / "a.JPG").string()},
        {"no images", withoutImages.path, std::nullopt},
        {"missing folder", withImages.path / "missing", std::nullopt},
        {"no folder set", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.media().setGalleryFolder(c.folder);
        int calls = 0;
        // A start value that is neither a path nor empty, so a callback that never ran is not
        // mistaken for a cancelled pick, which gives nullopt.
        std::optional<std::string> picked = "untouched";
        device.pickImage("Select image", "image/png", [&](std::optional<std::string> path) {
            ++calls;
            picked = std::move(path);
        });
        EXPECT_EQ(calls, 0) << "delivered inside the request";
        device.poll();
        // The second poll shows that a delivered answer has left the queue: calls stays at 1.
        device.poll();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(picked, c.picked);
    }
    // The log keeps the title and the type filter of the request, not its outcome.
    const auto* call = device.log().last(DeviceCallKind::GalleryPicker);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args, (std::vector<std::string>{"Select image", "image/png"}));
}

TEST_F(TestDevice, CropperHandsTheRequestToTheImageOperation) {
    std::vector<engine::CropRequest> seen;
    // Stands in for the image work. It notes each request that gets through and fails for one file
    // name, so both outcomes of the operation can be tested.
    device.media().setCropOperation([&](const engine::CropRequest& r) -> engine::Result<std::string> {
        seen.push_back(r);
        if (r.sourcePath == "broken.png") return engine::fail("cannot decode");
        return r.sourcePath + ".cropped.png";
    });
    struct Case {
        engine::CropRequest request;
        std::optional<std::string> result;
        bool reachesOperation;
    };
    // A failed operation reaches the caller as nullopt. A width of 0 or a ratio with a 0 in it
    // gives the same answer, but is turned down before the operation is called.
    const Case cases[] = {
        {{"photo.png", 9, 16, 512, 910}, "photo.png.cropped.png", true},
        {{"broken.png", 1, 1, 256, 256}, std::nullopt, true},
        {{"photo.png", 1, 1, 0, 256}, std::nullopt, false},
        {{"photo.png", 0, 1, 256, 256}, std::nullopt, false},
    };
    engine::log::Capture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.sourcePath);
        // seen grows over the cases, so the difference tells whether this one request reached the
        // operation: 1 if it did, 0 if not.
        const std::size_t before = seen.size();
        std::optional<std::string> result = "untouched";
        device.cropImage(c.request, [&](std::optional<std::string> path) { result = std::move(path); });
        device.poll();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(seen.size() - before, c.reachesOperation ? 1u : 0u);
    }
    // The first request as the log writes it: the ratio as "9:16" and the size as "512x910".
    EXPECT_EQ(device.log().calls()[0].args, (std::vector<std::string>{"photo.png", "9:16", "512x910"}));

    // With no operation set, a valid request is still answered, with nullopt, so a caller is not
    // left waiting.
    device.media().setCropOperation(nullptr);
    std::optional<std::string> result = "untouched";
    device.cropImage({"photo.png", 1, 1, 64, 64}, [&](std::optional<std::string> path) { result = path; });
    device.poll();
    EXPECT_EQ(result, std::nullopt);
}

TEST_F(TestDevice, CameraCancelsAndAThrowingCallbackDoesNotStopTheOthers) {
    engine::log::Capture log;
    int delivered = 0;
    // Queued first, so its exception is thrown before the second callback has had its turn.
    device.takePicture([](std::optional<std::string>) { throw std::runtime_error("handler broke"); });
    device.takePicture([&](std::optional<std::string> path) {
        EXPECT_EQ(path, std::nullopt);
        ++delivered;
        // A request made from a callback is delivered at the next poll.
        device.takePicture([&](std::optional<std::string>) { ++delivered; });
    });
    // Delivers the two requests queued above. The exception is caught and logged, and the request
    // made inside the second callback waits, so delivered is 1 and not 2.
    device.poll();
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "handler broke"));
    device.poll();
    EXPECT_EQ(delivered, 2);
    // Two requests from the test and one from inside the callback. The one whose handler threw
    // counts too.
    EXPECT_EQ(device.log().count(DeviceCallKind::Camera), 3u);
}

TEST_F(TestDevice, FocusListenersHearEachChangeOnceUntilRemoved) {
    std::vector<std::string> heard;
    const int first = device.addFocusListener([&](bool focused) { heard.push_back(focused ? "a+" : "a-"); });
    // Declared before the listener is added, because the lambda captures it by reference and needs
    // the id when it is called, after addFocusListener has returned it.
    int second = 0;
    second = device.addFocusListener([&](bool focused) {
        heard.push_back(focused ? "b+" : "b-");
        device.removeFocusListener(second); // a listener may leave while it is told
    });
    device.setFocused(true); // the app starts focused: no change
    device.setFocused(false);
    // A repeat of the current state tells nobody, so "a-" appears only once.
    device.setFocused(false);
    // Heard by the first listener alone, since the second removed itself during the change before.
    device.setFocused(true);
    device.removeFocusListener(first);
    // No listener is left, so nothing is added to heard, but the state itself still changes, as
    // the last check shows.
    device.setFocused(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"a-", "b-", "a+"}));
    EXPECT_FALSE(device.focused());
}
