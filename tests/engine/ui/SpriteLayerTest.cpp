// Portrait layers: their size and pivot, their order among siblings, and that taps pass
// through them.
#include "UiFixture.h"

#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLayer.h"

#include <string>
#include <vector>

using namespace uitest;

namespace {

// With a layer's default pixels per unit, one pixel comes out as one canvas unit, so a 200x100
// picture measures 200x100 below.
std::shared_ptr<Sprite> picture(int w, int h, const std::string& name = "pic") {
    return Sprite::fromTexture(std::make_shared<Texture>(PixelBuffer(w, h)), name);
}

class SpriteLayers : public UiTest {
  protected:
    // A layer placed the way a portrait builder places one: by local position and z.
    SpriteLayer& layer(Object& parent, const std::string& name, float z, int order = 0) {
        Object& o = engine.createObject(name, &parent);
        RectTransform(o).setLocalPosition({0, 0});
        o.setLocalZ(z);
        auto& l = o.addComponent<SpriteLayer>();
        l.setSprite(picture(40, 60, name));
        l.setSortingOrder(order);
        return l;
    }
    // Builds the draw list anew on each call and keeps the direct children of parent, so the first
    // letter of the result is drawn first and lies at the back. The filter matters because objects
    // from earlier cases stay in the same engine.
    std::string drawnNames(const Object& parent) {
        std::string out;
        for (const DrawItem& d : buildDrawList(engine))
            if (d.graphic->object().parent() == &parent) out += d.graphic->object().name();
        return out;
    }
};

TEST_F(SpriteLayers, DrawnAtTheSpriteSizeAroundThePivotAtTheObjectsPosition) {
    Object& frame = rect("Frame", nullptr, {100, 200, 400, 400});
    Object& o = engine.createObject("Layer", &frame);
    RectTransform(o).setLocalPosition({30, -20});
    auto& l = o.addComponent<SpriteLayer>();
    // The default pivot is the picture's centre, so the rect starts at 130 - 200/2 = 30 and 180 -
    // 100/2 = 130.
    l.setSprite(picture(200, 100));
    // The frame's pivot is its lower-left corner (100, 200): the layer sits at (130, 180).
    EXPECT_EQ(RectTransform(o).worldBounds(), (Rect{30, 130, 200, 100}));

    // The rect grows about the same centre: 130 - 400/2 = -70 and 180 - 200/2 = 80.
    l.setPixelsPerUnit(50);
    EXPECT_EQ(RectTransform(o).worldBounds(), (Rect{-70, 80, 400, 200})) << "half the pixels per unit, twice the size";

    l.setSpritePivot({0, 0});
    EXPECT_EQ(RectTransform(o).worldBounds(), (Rect{130, 180, 400, 200})) << "pivot at the lower-left corner";
    // Scale and pivot move the rect around the object; the local position stays as it was set.
    EXPECT_EQ(RectTransform(o).localPosition().x, 30);
    EXPECT_EQ(RectTransform(o).localPosition().y, -20);
}

TEST_F(SpriteLayers, SiblingsDrawBySortingOrderThenFartherZThenChildOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, int>> zAndOrder; // per child "A", "B", "C"
        const char* expected;
    };
    // The last case in steps: A and C share order 2 and come before B with order 3; C at z -1 is
    // farther than A at z -9 and goes first, giving CAB.
    const Case cases[] = {
        {"child order at equal order and z", {{0, 0}, {0, 0}, {0, 0}}, "ABC"},
        {"nearer z on top (z = -2 - i built backwards)", {{-4, 0}, {-2, 0}, {-3, 0}}, "BCA"},
        {"sorting order first", {{0, 7}, {0, 5}, {0, 6}}, "BCA"},
        {"sorting order beats z", {{-9, 2}, {0, 3}, {-1, 2}}, "CAB"},
    };
    for (const Case& c : cases) {
        Object& parent = rect(std::string("P") + c.what, nullptr, {0, 0, 100, 100});
        const char* names[] = {"A", "B", "C"};
        for (size_t i = 0; i < 3; ++i)
            layer(parent, names[i], c.zAndOrder[i].first, c.zAndOrder[i].second);
        EXPECT_EQ(drawnNames(parent), c.expected) << c.what;
    }
}

// Layers are sorted among the places that layers hold. With children A, F, B, C the Image F stays
// second, and the sorted B, C, A fill places one, three and four.
TEST_F(SpriteLayers, OtherSiblingsKeepTheirPlaces) {
    Object& parent = rect("Parent", nullptr, {0, 0, 100, 100});
    layer(parent, "A", -4);
    rect("F", &parent, {0, 0, 10, 10}).addComponent<Image>();
    layer(parent, "B", -2);
    SpriteLayer& c = layer(parent, "C", -3);
    EXPECT_EQ(drawnNames(parent), "BFCA");
    // With C out of the sort, B and A fill the two layer places left around F.
    c.object().setActive(false);
    EXPECT_EQ(drawnNames(parent), "BFA") << "an inactive layer leaves its place";
}

TEST_F(SpriteLayers, TapsPassThroughToWhatIsBehind) {
    Object& back = rect("Back", nullptr, {0, 0, 400, 400});
    back.addComponent<Image>();
    Object& face = rect("Face", &back, {0, 0, 400, 400});
    layer(face, "Layer", -2);
    EXPECT_EQ(ui.hitTest({200, 200}), &back);
}

} // namespace
