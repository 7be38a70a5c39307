// The self-made fitters, the safe-area insets, the cover fit, the Japanese font swap and the
// object lookups, with the numbers the game's layouts rely on.
#include "UnitsFixture.h"

#include "engine/base/Log.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/FitCoverImage.h"
#include "foundation/FontReplace.h"
#include "foundation/HelpUI.h"
#include "foundation/LocalizController.h"
#include "foundation/SafeArea.h"
#include "foundation/SizeFitters.h"

namespace units_test {
namespace {

using engine::Vec2;

// Builds small object trees on a canvas, runs frames and compares the resulting rects with
// worked-out numbers. The helpers create objects either at a fixed place or stretched over the
// canvas, and the tests then add the component under test and mostly call step() so that it can
// act. Several tests change the input and step again, which shows whether a component keeps
// following it or acts once. The engine, canvas and screen come from the base fixture, on a screen
// of 1080 by 1920.
class LayoutFitting : public UnitTest {
  protected:
    // A rect placed by its lower-left corner, anchors and pivot at the lower-left.
    engine::Object& rect(const std::string& name, engine::Object* parent, engine::Rect r) {
        // A null parent puts the object directly under the canvas.
        engine::Object& o = engine->createObject(name, parent ? parent : canvas);
        engine::RectFields f;
        // With both anchors in one point, sizeDelta is the plain size, and with the pivot there
        // too, anchoredPosition is the lower-left corner. The expected numbers below depend on
        // this.
        f.anchorMin = f.anchorMax = f.pivot = {0, 0};
        f.anchoredPosition = {r.x, r.y};
        f.sizeDelta = {r.w, r.h};
        o.setRect(f);
        return o;
    }
    engine::Object& stretched(const std::string& name) {
        engine::Object& o = engine->createObject(name, canvas);
        engine::RectFields f;
        f.anchorMin = {0, 0};
        f.anchorMax = {1, 1};
        // With the anchors in opposite corners sizeDelta is added to the parent's size, so zero
        // means exactly as large as the canvas.
        f.sizeDelta = {0, 0};
        o.setRect(f);
        return o;
    }
};

TEST_F(LayoutFitting, SafeAreaUIKeepsTheTopEdgeBelowTheUnsafeBand) {
    // The offset is the band in screen pixels divided by the canvas scale: 30 / 1.5 = 20 and 96 /
    // 2 = 48.
    struct Case {
        float band, scale, offset;
    } cases[] = {{30, 1.5f, 20}, {0, 1, 0}, {96, 2, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        canvas->getComponent<engine::Canvas>()->scaler().scaleFactor = c.scale;
        // The y axis points up, so an area that starts at 0 and is shorter by the band leaves the
        // band at the top of the screen.
        ui->setSafeArea({0, 0, 1080, 1920 - c.band});
        // The new scale and area need a frame before the component is added, since the checks
        // follow its creation without another step.
        step();
        engine::Object& o = stretched("Safe");
        o.addComponent<SafeAreaUI>();
        EXPECT_FLOAT_EQ(SafeAreaUI::safeOffset, c.offset);
        EXPECT_FLOAT_EQ(engine::RectTransform(o).offsetMax().y, -c.offset);
        const float canvasHeight = 1920 / c.scale;
        // For the first case the canvas is 1920 / 1.5 = 1280 units high, and 20 less leaves 1260.
        EXPECT_FLOAT_EQ(engine::RectTransform(o).height(), canvasHeight - c.offset);
        engine->destroy(o);
        step();
    }
}

TEST_F(LayoutFitting, SafeAreaUIFollowsAChangedCanvasScale) {
    ui->setSafeArea({0, 0, 1080, 1890});
    step();
    engine::Object& o = stretched("Safe");
    o.addComponent<SafeAreaUI>();
    EXPECT_FLOAT_EQ(SafeAreaUI::safeOffset, 30);
    // The safe area stays the same and only the scale changes, so the 30 pixel band shrinks from
    // 30 to 30 / 1.5 = 20 canvas units.
    canvas->getComponent<engine::Canvas>()->scaler().scaleFactor = 1.5f;
    step(2);
    EXPECT_FLOAT_EQ(SafeAreaUI::safeOffset, 20);
}

TEST_F(LayoutFitting, SafeRectSpansTheWholeScreen) {
    engine::Object& o = rect("Panel", nullptr, {10, 10, 100, 100});
    // Adding the component is enough to replace the point anchors of the panel with full-screen
    // ones; no frame is run.
    auto& safe = o.addComponent<SafeRect>();
    EXPECT_EQ(o.rect().anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(o.rect().anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(safe.GetSafeArea(), (engine::Rect{0, 0, 1080, 1920}));
    // Both flags are switched off so that the lower and upper insets count in the next call.
    safe.ignoreBotOffset = false;
    safe.ignoreTopOffset = false;
    // The anchors are the area's edges as fractions of the screen: 108 / 1080 and 192 / 1920 give
    // 0.1, while (108 + 864) / 1080 and (192 + 1536) / 1920 give 0.9.
    safe.ApplySafeArea({108, 192, 864, 1536});
    EXPECT_NEAR(o.rect().anchorMin.x, 0.1f, 1e-6);
    EXPECT_NEAR(o.rect().anchorMin.y, 0.1f, 1e-6);
    EXPECT_NEAR(o.rect().anchorMax.x, 0.9f, 1e-6);
    EXPECT_NEAR(o.rect().anchorMax.y, 0.9f, 1e-6);
}

TEST_F(LayoutFitting, ContentFitterV2WrapsTheWholeTreeOnce) {
    engine::Object& box = rect("Box", nullptr, {0, 0, 10, 10});
    rect("A", &box, {0, 0, 40, 50});
    engine::Object& b = rect("B", &box, {30, 100, 60, 20});
    rect("Deep", &b, {-50, 5, 10, 10}); // its own position counts, not its world one
    auto& fitter = box.addComponent<MyContentSizeFitterV2>();
    step();
    EXPECT_TRUE(fitter.setuped);
    // Across, the tree reaches from Deep's left edge at -50 to B's right edge at 30 + 60 = 90,
    // which is 140. Upwards it reaches from 0 to B's top at 100 + 20 = 120. The box also moves to
    // the lowest corner found, (-50, 0).
    EXPECT_EQ(box.rect().sizeDelta, (Vec2{140, 120}));
    EXPECT_EQ(box.rect().anchoredPosition, (Vec2{-50, 0}));
    b.setSizeDelta({500, 500});
    step();
    EXPECT_EQ(box.rect().sizeDelta, (Vec2{140, 120})) << "it runs once";

    engine::Object& empty = rect("Empty", nullptr, {0, 0, 30, 30});
    auto& waiting = empty.addComponent<MyContentSizeFitterV2>();
    step();
    // Without children the size becomes zero and setuped stays false, so the one run is not used
    // up yet.
    EXPECT_EQ(empty.rect().sizeDelta, (Vec2{0, 0}));
    EXPECT_FALSE(waiting.setuped);
}

TEST_F(LayoutFitting, ContentFitterTakesTheWidthOverItsChildren) {
    engine::Object& row = rect("Row", nullptr, {0, 0, 10, 70});
    rect("A", &row, {-20, 0, 30, 10});
    rect("B", &row, {100, 0, 50, 10});
    row.addComponent<MyContentSizeFitter>();
    step();
    // The children reach from -20 to 100 + 50 = 150, so the width is 170. The height of 70 is left
    // alone as long as there are children.
    EXPECT_EQ(row.rect().sizeDelta, (Vec2{170, 70}));
    destroyAllChildren(row);
    step(2);
    // With no children left the height drops to zero as well, not just the width.
    EXPECT_EQ(row.rect().sizeDelta, (Vec2{0, 0}));
}

TEST_F(LayoutFitting, SizeByFollowsTheTargetsHeight) {
    // Inside a parent whose origin is its lower-left corner, the local y is the offset 50.
    engine::Object& frame = rect("Frame", nullptr, {0, 0, 500, 500});
    engine::Object& target = rect("Target", &frame, {0, 50, 100, 300});
    // The expected height is built on this offset, so the test stops here if the offset is not 50.
    ASSERT_FLOAT_EQ(engine::RectTransform(target).localPosition().y, 50);
    engine::Object& o = rect("Back", &frame, {0, 0, 80, 10});
    auto& by = o.addComponent<SizeBy>();
    by.target = &target;
    by.bottom = 20;
    step();
    // The width of 80 stays. The height is the target's 300 less its offset 50 plus the bottom
    // value 20, which is 270; the former height of 10 plays no part.
    EXPECT_EQ(o.rect().sizeDelta, (Vec2{80, 270}));
}

TEST_F(LayoutFitting, OneLineAlignment) {
    struct Case {
        const char* text;
        int alignment;
    } cases[] = {{"ab", 514}, {"ab cd ef", 513}, {"", 514}};
    // The width of 45 holds "ab" in one line but makes "ab cd ef" wrap. One label serves all
    // cases, so the alignment must also return from 513 to 514 when the text becomes short again,
    // and an empty text counts as one line.
    engine::Object& o = rect("Label", nullptr, {0, 0, 45, 100});
    auto& text = o.addComponent<engine::RichText>();
    text.setFontSize(20);
    o.addComponent<TMPOneLineAlign>();
    for (const Case& c : cases) {
        text.setText(c.text);
        step();
        EXPECT_EQ(text.alignment(), c.alignment) << c.text;
    }
}

TEST_F(LayoutFitting, LayoutElementCapsTheFittedHeight) {
    engine::Object& o = rect("Bubble", nullptr, {0, 0, 45, 10});
    auto& text = o.addComponent<engine::RichText>();
    text.setFontSize(20);
    auto& fitter = o.addComponent<engine::ContentSizeFitter>();
    auto& cap = o.addComponent<MyLayoutElement>();
    cap.maxHeightEnable = true;
    cap.maxHeight = 60;
    text.setText("ab");
    step();
    // One line is 24 high, below the cap of 60, so the fitter stays in charge of the height.
    EXPECT_FLOAT_EQ(engine::RectTransform(o).height(), 24);
    EXPECT_EQ(fitter.verticalFit(), engine::FitMode::PreferredSize);
    text.setText("ab cd ef"); // three lines: 72
    step();
    EXPECT_FLOAT_EQ(engine::RectTransform(o).height(), 60);
    // The cap only holds while the fitter is off vertically; left at PreferredSize it would ask
    // for 72 again.
    EXPECT_EQ(fitter.verticalFit(), engine::FitMode::Unconstrained);
}

TEST_F(LayoutFitting, EnvelopeParentTakesThePicturesRatio) {
    engine::Object& parent = rect("Frame", nullptr, {0, 0, 300, 300});
    engine::Object& o = rect("Cover", &parent, {0, 0, 10, 10});
    auto& image = o.addComponent<engine::Image>();
    auto& fitter = o.addComponent<engine::AspectRatioFitter>();
    // The starting ratio of 3 differs from both expected results, so a ratio left untouched would
    // show.
    fitter.setAspectRatio(3);
    o.addComponent<MyEnvelopeParent>();
    step();
    // Without a sprite there is no picture ratio: it falls back to 1 and fitting is switched off.
    EXPECT_FLOAT_EQ(fitter.aspectRatio(), 1);
    EXPECT_EQ(fitter.aspectMode(), engine::AspectMode::None);
    auto wide = engine::Sprite::fromTexture(std::make_shared<engine::Texture>(engine::PixelBuffer(200, 100)));
    image.setSprite(wide);
    step();
    // The 200 by 100 texture gives the ratio 2, and only now does the fitter start to cover its
    // parent.
    EXPECT_FLOAT_EQ(fitter.aspectRatio(), 2);
    EXPECT_EQ(fitter.aspectMode(), engine::AspectMode::EnvelopeParent);
}

TEST_F(LayoutFitting, CoverFit) {
    // A screen of 1440 by 1920 has the ratio 0.75. That is wider than the date cover's 0.5626374,
    // so the cover grows by 0.75 / 0.5626374, about 1.333. The cover without a title has
    // 0.7507331, already wider than the screen, and keeps the scale 1. With both flags off the
    // fitter's ratio is 1, yet the scale is the same as for the date cover.
    struct Case {
        Vec2 screen;
        bool isDate, withoutTitle;
        float ratio, scale;
    } cases[] = {
        {{1440, 1920}, true, false, 0.5626374f, 0.75f / 0.5626374f},
        {{1440, 1920}, false, true, 0.7507331f, 1},
        {{1440, 1920}, false, false, 1, 0.75f / 0.5626374f},
        {{1080, 1920}, true, false, 0.5626374f, 1}, // 0.5625 is narrower than a date cover
    };
    for (const Case& c : cases) {
        ui->setScreenSize(c.screen);
        engine::Object& o = rect("Cover", nullptr, {0, 0, 10, 10});
        o.setLocalScale({1, 1, 1});
        auto& fitter = o.addComponent<engine::AspectRatioFitter>();
        FitCoverImage::FitCover(o, c.isDate, c.withoutTitle);
        EXPECT_NEAR(fitter.aspectRatio(), c.ratio, 1e-6);
        EXPECT_EQ(fitter.aspectMode(), engine::AspectMode::EnvelopeParent);
        EXPECT_NEAR(o.rect().localScale.x, c.scale, 1e-4);
        EXPECT_NEAR(o.rect().localScale.z, c.scale, 1e-4);
        // The size of 10 by 10 given above must be cleared.
        EXPECT_EQ(o.rect().sizeDelta, (Vec2{0, 0}));
        engine->destroy(o);
        step();
    }
}

TEST_F(LayoutFitting, JapaneseFontSwapOnlyInJapanese) {
    // Replace() takes no object, so the texts have to hang below an object with this name to be
    // found.
    engine::Object& main = engine->createObject(FontReplace::MainCanvasName);
    engine::Object& hidden = engine->createObject("Hidden", &main);
    hidden.setActive(false);
    auto& rich = hidden.addComponent<engine::RichText>();
    rich.setFont("DejaVuSans");
    auto& plain = engine->createObject("Plain", &main).addComponent<engine::Text>();
    plain.setFont("DejaVuSans");
    // The current language is static, so it is kept here and put back at the end for the tests
    // that follow.
    const auto language = LocalizController::CurrentLanguage;

    LocalizController::CurrentLanguage = LocalizController::Language::English;
    FontReplace::Replace();
    EXPECT_EQ(rich.font(), "DejaVuSans");
    LocalizController::CurrentLanguage = LocalizController::Language::Japanese;
    FontReplace::Replace();
    EXPECT_EQ(rich.font(), FontReplace::JapanFontPath) << "switched-off texts too";
    EXPECT_EQ(plain.font(), "DejaVuSans") << "only rich text elements";
    LocalizController::CurrentLanguage = language;
}

TEST_F(LayoutFitting, Lookups) {
    engine::Object& root = rect("Root", nullptr, {0, 0, 100, 100});
    engine::Object& panel = rect("Panel", &root, {0, 0, 50, 50});
    engine::Object& label = rect("Label", &panel, {3, 4, 20, 20});
    label.addComponent<engine::RichText>();
    label.setLocalScale({2, 2, 1});

    // The lookups take a path with slashes from the given root and return null when the object or
    // the wanted element type is absent.
    EXPECT_NE(HelpUI::ChildTMP(&root, "Panel/Label"), nullptr);
    EXPECT_EQ(HelpUI::ChildTxt(&root, "Panel/Label"), nullptr) << "the plain text is another type";
    EXPECT_EQ(HelpUI::ChildRTF(&root, "Panel/None"), nullptr);
    {
        engine::log::Capture logs;
        EXPECT_EQ(HelpUI::ChildImg(&root, "Nothing"), nullptr);
        // A null root is allowed: the result is null and the logged line carries no names.
        EXPECT_EQ(HelpUI::ChildImg(nullptr, "Nothing"), nullptr);
        EXPECT_TRUE(logs.contains("Not found gameobject in function ChildImg(): _tf = Root _name = Nothing"));
        EXPECT_TRUE(logs.contains("Not found gameobject in function ChildImg()"));
    }
    // The copy lands beside the original under the same parent, with the same local position and
    // scale.
    engine::Object& copy = HelpUI::DuplicateTF(label);
    EXPECT_EQ(copy.parent(), &panel);
    EXPECT_EQ(engine::RectTransform(copy).localPosition(), engine::RectTransform(label).localPosition());
    EXPECT_EQ(copy.rect().localScale, label.rect().localScale);
    engine::Object& moved = HelpUI::DuplicateTFtoNewParent(label, &root, true);
    EXPECT_EQ(moved.parent(), &root);
    EXPECT_EQ(engine::RectTransform(moved).localPosition(), engine::RectTransform(label).localPosition());
    // SetY replaces only the local y; the x taken over from the label must survive.
    HelpUI::SetY(moved, 77);
    EXPECT_FLOAT_EQ(engine::RectTransform(moved).localPosition().y, 77);
    EXPECT_FLOAT_EQ(engine::RectTransform(moved).localPosition().x,
                    engine::RectTransform(label).localPosition().x);
}

} // namespace
} // namespace units_test
