// Pictures whose bytes are read from their bundle when first drawn (every book's cover): the
// same pixels as a picture read at once, from any raster thread, and nothing worse than a
// transparent picture when the bundle is gone first.
#include "BundleFixtures.h"

#include "engine/render/ImageCodec.h"
#include "story/BundleAssets.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using bundle_fixtures::pngBytes;

// A JPEG whose frame header sits behind a long metadata segment, past the first bytes a
// header check reads.
std::string jpegBehindMetadata(int width, int height) {
    engine::PixelBuffer pixels(width, height);
    pixels.fill(30, 160, 90, 255);
    auto encoded = engine::encodeJpg(pixels, 90);
    // Throwing ends the test as a failure of its setup, since a helper that returns a value cannot
    // use the ASSERT macros.
    if (!encoded) throw std::runtime_error(encoded.error());
    std::string jpeg(encoded->begin(), encoded->end());
    const size_t payload = 9000;
    std::string segment = "\xFF\xE1";
    // The segment's length field is big-endian and counts its own two bytes along with the
    // payload: 9000 + 2 = 9002 is 0x232A, written as 0x23 and then 0x2A. Without the extra 2 a
    // reader would land two bytes short of the next marker.
    segment += static_cast<char>((payload + 2) >> 8);
    segment += static_cast<char>((payload + 2) & 0xff);
    segment += std::string(payload, 'm');
    return jpeg.insert(2, segment); // after the start-of-image marker
}

std::string coverPath(int i) {
    return "Assets/Bundles/B/Preview/Covers/Russian/Cover" + std::to_string(i) + ".png";
}

std::shared_ptr<engine::Bundle> openBundle(const TempDir& dir, const std::vector<bundle_fixtures::FixtureAsset>& assets) {
    // The file name is fixed, so a second call with the same directory writes over the first
    // bundle's file. Each test here calls this once per TempDir.
    const auto file = dir.path() / "preview";
    bundle_fixtures::writeBundle(file, assets);
    auto bundle = engine::Bundle::openFile(file.string());
    if (!bundle) throw std::runtime_error(bundle.error());
    return *bundle;
}

bool transparent(const engine::PixelBuffer& pixels) {
    // An empty buffer also counts as transparent, because all_of holds for an empty range. That is
    // why the tests compare the width or the whole pixel data too.
    return std::all_of(pixels.rgba.begin(), pixels.rgba.end(), [](uint8_t v) { return v == 0; });
}

TEST(BundleSpriteWhenDrawn, HasTheSizeAndPixelsOfThePictureReadAtOnce) {
    TempDir dir;
    const std::string jpeg = "Assets/Bundles/B/Preview/Covers/Russian/Photo.jpg";
    // One small PNG, one JPEG with a distant header, and one asset that exists but holds no
    // picture. coverPath(2) is left out on purpose, for the missing asset asked for at the end.
    auto bundle = openBundle(dir, {{coverPath(0), "sprite", pngBytes(5, 7, 200, 10, 10)},
                                   {jpeg, "sprite", jpegBehindMetadata(9, 4)},
                                   {coverPath(1), "sprite", "not a picture"}});
    struct Case {
        std::string path;
        int width, height;
    } cases[] = {{coverPath(0), 5, 7}, {jpeg, 9, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto later = LoadBundleSpriteWhenDrawn(bundle.get(), c.path);
        auto now = LoadBundleSprite(bundle.get(), c.path);
        ASSERT_TRUE(later && now);
        // The size is asked for before the first call of pixels(), so it is checked on a picture
        // that has not been drawn yet.
        EXPECT_EQ(later->texture->width(), c.width);
        EXPECT_EQ(later->texture->height(), c.height);
        EXPECT_EQ(later->nativeSize().x, float(c.width));
        EXPECT_EQ(later->texture->pixels().rgba, now->texture->pixels().rgba);
        // Equal pixels alone would also hold if both pictures had come out blank, so the late one
        // must show something as well.
        EXPECT_FALSE(transparent(later->texture->pixels()));
    }
    EXPECT_FALSE(LoadBundleSpriteWhenDrawn(bundle.get(), coverPath(1))) << "refused by its header at once";
    // An asset the bundle does not hold gives a null sprite at the load, not a transparent picture
    // at the first draw.
    EXPECT_FALSE(LoadBundleSpriteWhenDrawn(bundle.get(), coverPath(2)));
}

TEST(BundleSpriteWhenDrawn, DrawsTransparentWhenItsBundleIsUnloadedOrGoneBeforeItIsDrawn) {
    for (bool released : {false, true}) {
        SCOPED_TRACE(released ? "released" : "unloaded");
        TempDir dir;
        auto bundle = openBundle(dir, {{coverPath(0), "sprite", pngBytes(4, 6, 200, 10, 10)}});
        auto cover = LoadBundleSpriteWhenDrawn(bundle.get(), coverPath(0));
        ASSERT_TRUE(cover);
        // The two ways to lose a bundle differ: reset() gives up the test's own reference, while
        // unload() closes a bundle object that the test still holds. The cover has to survive
        // both.
        if (released)
            bundle.reset();
        else
            bundle->unload();
        // This is the first draw, and it comes after the loss. The picture still has the 4 by 6
        // size it was loaded with, so a layout built on that size stays valid.
        const engine::PixelBuffer& pixels = cover->texture->pixels();
        EXPECT_EQ(pixels.width, 4);
        EXPECT_EQ(pixels.height, 6);
        EXPECT_TRUE(transparent(pixels));
    }
}

TEST(BundleSpriteWhenDrawn, CoversOfOneBundleDrawnOnSeveralThreadsAtOnceWhileItIsUnloaded) {
    constexpr int kCovers = 8;
    TempDir dir;
    std::vector<bundle_fixtures::FixtureAsset> assets;
    // Every cover has its own width (16 to 23) and its own red value (0 to 140), so a thread that
    // received another cover's bytes would fail the comparison below.
    for (int i = 0; i < kCovers; ++i)
        assets.push_back({coverPath(i), "sprite", pngBytes(16 + i, 16, static_cast<unsigned char>(20 * i), 10, 10)});
    auto bundle = openBundle(dir, assets);
    // Twice: once with every cover read, once racing an unload.
    for (bool unloading : {false, true}) {
        SCOPED_TRACE(unloading ? "while unloading" : "open");
        // Both rounds share one open bundle but load new sprites, since those of the first round
        // have already been drawn. The unload can only come in the last round, because nothing
        // reopens the bundle.
        std::vector<SpritePtr> covers, expected;
        for (int i = 0; i < kCovers; ++i) {
            covers.push_back(LoadBundleSpriteWhenDrawn(bundle.get(), coverPath(i)));
            // The reference copies are loaded before any thread starts and before the unload, so
            // they show what an undisturbed read gives.
            expected.push_back(LoadBundleSprite(bundle.get(), coverPath(i)));
            ASSERT_TRUE(covers.back() && expected.back());
        }
        // The threads spin on this flag until all of them exist. Otherwise the first could finish
        // before the last is created, and the draws would hardly overlap.
        std::atomic<bool> go{false};
        std::vector<std::thread> raster;
        // The index is captured by value, because the loop goes on changing it while the threads
        // run. The flag and the covers are captured by reference and outlive the threads, which
        // are joined below.
        for (int i = 0; i < kCovers; ++i)
            raster.emplace_back([&, i] {
                while (!go)
                    std::this_thread::yield();
                (void)covers[i]->texture->pixels();
            });
        go = true;
        if (unloading) bundle->unload();
        for (auto& thread : raster)
            thread.join();
        for (int i = 0; i < kCovers; ++i) {
            const engine::PixelBuffer& pixels = covers[i]->texture->pixels();
            EXPECT_EQ(pixels.width, 16 + i);
            // A cover that lost the race may be transparent, but one with any pixel set must match
            // its reference in full, so a half-read picture fails. In the open round there is no
            // such excuse.
            if (!unloading || !transparent(pixels)) {
                EXPECT_EQ(pixels.rgba, expected[i]->texture->pixels().rgba) << "cover " << i;
            }
        }
    }
}

} // namespace
