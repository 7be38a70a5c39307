// Pictures of the packed resources as sprites: an atlas region keeps its slice border.
#include "engine/content/Resources.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/UiAssets.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

TEST(UiAssets, AnAtlasRegionKeepsItsSliceBorder) {
    TempDir dir;
    engine::PixelBuffer picture(32, 16);
    picture.fill(200, 100, 50, 255);
    auto png = engine::encodePng(picture);
    ASSERT_TRUE(png) << png.error();
    dir.write("images/plate.png", std::string(png->begin(), png->end()));
    // The atlas lies beside the picture under the same stem, and a region is asked for as
    // stem#region.
    dir.write("images/plate.atlas.json",
              R"({"sprites":[{"name":"plate","x":0,"y":0,"w":16,"h":16,"border":[3,4,5,6]},
                             {"name":"plain","x":16,"y":0,"w":16,"h":16}]})");
    auto resources = engine::Resources::load(dir.path());
    ASSERT_TRUE(resources) << resources.error();
    engine::UiAssets assets(&*resources);

    auto plate = assets.sprite("plate#plate");
    ASSERT_NE(plate, nullptr);
    // The JSON order is left, bottom, right, top. Four different values make any swapped pair of
    // sides fail.
    EXPECT_EQ(plate->border.left, 3);
    EXPECT_EQ(plate->border.bottom, 4);
    EXPECT_EQ(plate->border.right, 5);
    EXPECT_EQ(plate->border.top, 6);
    auto plain = assets.sprite("plate#plain");
    ASSERT_NE(plain, nullptr);
    // A region without a border entry gets none, even though its neighbour in the same atlas has
    // one.
    EXPECT_FALSE(plain->border.any());
}
