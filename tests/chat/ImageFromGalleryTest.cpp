// The gallery picker on the device's desktop pick and crop: a fixed size is cropped at its
// aspect and scaled to exactly that size, a screenshot keeps its own size, and every way
// out takes the loading view down.
#include "ChatUiFixture.h"

#include "chat/ImageFromGallery.h"
#include "engine/device/Device.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageCropFile.h"

#include "../support/TempDir.h"

#include <fstream>

using namespace chat_ui_test;

namespace {

// The pick and crop depend on device.poll(), which the engine runs in its platform phase, so a
// test steps some frames after GetImage before it looks at the result. Photos go into a temporary
// folder of the test.
class GalleryPicker : public ChatUiTest {
  protected:
    TempDir gallery;
    engine::Device& device = engine::Device::instance();

    void SetUp() override {
        install();
        engine->addPhaseCallback(engine::Phase::Platform, "device", [this] { device.poll(); });
        device.media().setCropOperation(engine::cropImageFile);
        device.media().setGalleryFolder(gallery.path());
    }
    // The device is a single shared instance that holds this test's folder and crop operation, so
    // it is reset before the next test uses it.
    void TearDown() override { device.reset(); }

    // A photo in the gallery: the left third red, the rest blue.
    void photo(int width, int height) {
        engine::PixelBuffer pixels(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = pixels.at(x, y);
                p[0] = x < width / 3 ? 255 : 0;
                p[2] = x < width / 3 ? 0 : 255;
                p[3] = 255;
            }
        auto png = engine::encodePng(pixels);
        ASSERT_TRUE(png.ok());
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a pick reads it.
        std::ofstream(gallery.path() / "photo.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
    ImageFromGallery& picker() { return *ImageFromGallery::Instance(); }
    bool loading() { return LoadingView::Instance()->IsShown(); }
};

TEST_F(GalleryPicker, FixedSizesAreCroppedAtTheirAspectAndScaledExactly) {
    photo(3000, 2000);
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{ImageFromGallery::HeroWidth, ImageFromGallery::HeroHeight},
                         Case{ImageFromGallery::PosterWidth, ImageFromGallery::PosterHeight},
                         Case{ImageFromGallery::ReplicaWidth, ImageFromGallery::ReplicaHeight}}) {
        ImageFromGallery::SpritePtr got;
        int calls = 0;
        picker().GetImage(c.width, c.height, [&](ImageFromGallery::SpritePtr s) {
            got = s;
            ++calls;
        });
        // No frame has run yet: the loading view is shown by the GetImage call itself.
        EXPECT_TRUE(loading());
        step(4);
        ASSERT_EQ(calls, 1) << c.width;
        EXPECT_FALSE(loading());
        EXPECT_EQ(got->texture->width(), c.width);
        EXPECT_EQ(got->texture->height(), c.height);
        const auto* crop = device.log().last(engine::DeviceCallKind::ImageCropper);
        ASSERT_NE(crop, nullptr);
        // The aspect is passed as the full width and height joined by a colon, not as a reduced
        // ratio.
        EXPECT_EQ(crop->args.at(1), std::to_string(c.width) + ":" + std::to_string(c.height));
    }
    // The square crop is the middle of the photo: red at its left edge, blue at its right.
    ImageFromGallery::SpritePtr square;
    picker().GetImage(240, 240, [&](ImageFromGallery::SpritePtr s) { square = s; });
    step(4);
    ASSERT_TRUE(square);
    const engine::PixelBuffer& pixels = square->texture->pixels();
    // From 3000 x 2000 the middle square is 2000 wide and starts at x = 500. Red ends at x = 1000,
    // so it fills 500 / 2000 of the square, which is 60 of the 240 columns: column 0 is red and
    // column 239 is blue.
    EXPECT_EQ(pixels.at(0, 120)[0], 255);
    EXPECT_EQ(pixels.at(239, 120)[2], 255);
}

TEST_F(GalleryPicker, AScreenshotKeepsItsOwnSizeWithoutTheCropper) {
    photo(300, 200);
    ImageFromGallery::SpritePtr got;
    // The overload without a size skips the cropper, so the picture arrives with the photo's 300 x
    // 200.
    picker().GetImage([&](ImageFromGallery::SpritePtr s) { got = s; });
    step(3);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->texture->width(), 300);
    EXPECT_EQ(got->texture->height(), 200);
    EXPECT_EQ(device.log().count(engine::DeviceCallKind::ImageCropper), 0u);
    EXPECT_FALSE(loading());
}

TEST_F(GalleryPicker, ACancelledPickOrAnUnreadablePictureCallsNothingAndTakesTheSpinnerDown) {
    int calls = 0;
    // With nothing to pick, the callback is not called, so the spinner has to come down on this
    // path without it.
    picker().GetImage(240, 240, [&](ImageFromGallery::SpritePtr) { ++calls; }); // an empty gallery
    step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(loading());
    std::ofstream(gallery.path() / "broken.png") << "not a picture";
    // The broken file is the only one in the folder, so here the pick finds a file and reading it
    // as a picture is what fails.
    picker().GetImage([&](ImageFromGallery::SpritePtr) { ++calls; });
    step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(loading());
    EXPECT_EQ(Tost::Instance->tostMsg->text(), Localiz::G("chat_request_failed")) << "only a failure says so";
}

} // namespace
