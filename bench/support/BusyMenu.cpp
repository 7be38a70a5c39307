/*
 * Describes the whole screen as JSON, parses it once into live objects, and then redraws it frame
 * after frame with small text changes. The small builders each return one node, and
 * screenTemplate() nests them into the tree that the constructor instantiates. The constructor
 * sets up fonts, renderer, sprites and render pass before the tree, then finds the texts that
 * change by their path. From there frame() touches only those stored texts and steps the clock, so
 * node names, sprite paths and the font name must agree between the JSON and the constructor.
 */
#include "bench/support/BusyMenu.h"

#include "engine/core/Template.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace benchdata {
namespace {

using nlohmann::ordered_json;

// The copy in the source tree wins over the system's, so a checkout with its own font does not
// depend on what is installed. An empty result means neither was found, and the constructor turns
// that into an exception.
std::string fontFile() {
    const std::filesystem::path packed =
        std::filesystem::path(STORIES_SOURCE_DIR) / "resources/fonts/DejaVuSans.ttf";
    if (std::filesystem::exists(packed)) return packed.string();
    const char* package = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(package)) return package;
    return {};
}

// 24x24 with an 8-pixel rim: a plate that slices.
std::shared_ptr<engine::Sprite> plateSprite() {
    engine::PixelBuffer p(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Columns and rows 0 to 7 and 16 to 23 are rim, which leaves an 8x8 centre at 8 to 15.
            // The border set below has to stay equal to this width, or slicing would cut through
            // the rim.
            bool rim = x < 8 || y < 8 || x >= 16 || y >= 16;
            uint8_t* c = p.at(x, y);
            c[0] = rim ? 90 : 240, c[1] = rim ? 60 : 230, c[2] = rim ? 140 : 250, c[3] = 255;
        }
    auto s =
        engine::Sprite::fromTexture(std::make_shared<engine::Texture>(std::move(p), "plate"), "bench/plate");
    s->border = {8, 8, 8, 8};
    return s;
}

// 128x128 gradient: a book cover.
std::shared_ptr<engine::Sprite> coverSprite() {
    engine::PixelBuffer p(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            uint8_t* c = p.at(x, y);
            // The largest index is 127, so the doubled value ends at 254 and still fits a byte.
            c[0] = static_cast<uint8_t>(x * 2), c[1] = static_cast<uint8_t>(y * 2), c[2] = 160, c[3] = 255;
        }
    return engine::Sprite::fromTexture(std::make_shared<engine::Texture>(std::move(p), "cover"),
                                       "bench/cover");
}

ordered_json rect(std::array<float, 2> anchorMin, std::array<float, 2> anchorMax, std::array<float, 2> pivot,
                  std::array<float, 2> position, std::array<float, 2> size) {
    return {{"anchorMin", anchorMin},
            {"anchorMax", anchorMax},
            {"pivot", pivot},
            {"anchoredPosition", position},
            {"sizeDelta", size}};
}

// Anchored to the parent's corners, so sizeDelta is relative to the parent's size: an inset of 10
// gives -20 on both axes, 10 for each side.
ordered_json stretch(float inset = 0) {
    return rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
}

// The extra braces around the component make a list holding one object. The font name must be the
// one the constructor registers.
ordered_json text(const std::string& name, ordered_json place, const std::string& content, float size,
                  int alignment) {
    return {{"name", name},
            {"rect", std::move(place)},
            {"components",
             {{{"type", "Text"},
               {"fields",
                {{"text", content},
                 {"font", "Sans"},
                 {"fontSize", size},
                 {"alignment", alignment},
                 {"color", {0.1, 0.1, 0.15, 1}}}}}}}};
}

ordered_json image(const std::string& name, ordered_json place, const char* sprite, bool sliced,
                   std::array<float, 4> color = {1, 1, 1, 1}) {
    ordered_json fields = {{"color", color}};
    // A null sprite leaves the field out, as for Background and Dim, which then have nothing but
    // their colour.
    if (sprite) fields["sprite"] = {{"kind", "sprite"}, {"path", sprite}};
    if (sliced) fields["type"] = 1;
    return {{"name", name},
            {"rect", std::move(place)},
            {"components", {{{"type", "Image"}, {"fields", fields}}}}};
}

ordered_json tile(int i) {
    ordered_json t = image("Tile" + std::to_string(i), stretch(), "bench/plate", true);
    // The cover spans x 12 to 48. Both texts start at 60 and are 72 narrower than the tile, so a
    // gap of 12 remains on either side of them. They split the height at the middle.
    t["children"] = {
        image("Cover", rect({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {36, 36}), "bench/cover", false),
        text("Title", rect({0, 0.5f}, {1, 1}, {0, 0.5f}, {60, 0}, {-72, 0}),
             "The Story Number " + std::to_string(i + 1) + ": A Long Title", 18, 1 | 512),
        text("Subtitle", rect({0, 0}, {1, 0.5f}, {0, 0.5f}, {60, 0}, {-72, 0}), "Chapter 3 of 12", 14,
             1 | 512),
    };
    return t;
}

std::string screenTemplate() {
    ordered_json page = {{"name", "Page"},
                         {"rect", stretch()},
                         {"components",
                          {{{"type", "VerticalLayoutGroup"},
                            {"fields",
                             {{"padding", {{"left", 24}, {"right", 24}, {"top", 24}, {"bottom", 24}}},
                              {"spacing", 12},
                              {"controlChildWidth", true},
                              {"controlChildHeight", true},
                              {"forceExpandChildWidth", true},
                              {"forceExpandChildHeight", true}}}}}},
                         {"children", ordered_json::array()}};
    // With 1920 of height, the padding takes 48 and the 29 gaps take 348, which leaves 1524, or
    // 50.8 for each tile when shared evenly. That still holds the 36-high cover.
    for (int i = 0; i < BusyMenu::kTiles; ++i)
        page["children"].push_back(tile(i));

    ordered_json window = image("Window", rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 640}),
                                "bench/plate", true);
    window["children"] = {
        text("Title", rect({0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 80}), "Special offer", 48, 2 | 512),
        text("Message", rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 20}, {-120, -300}),
             "Every chapter of every story is yours for a week. Read as much as you like, choose the premium "
             "answers, and keep the outfits you unlock.",
             30, 2 | 256),
        text("Countdown", rect({0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {-80, 50}), "Ends in 00:10:00", 28,
             2 | 512),
        image("Button", rect({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {360, 96}), "bench/plate", true,
              {0.4f, 0.8f, 0.4f, 1}),
    };
    // Index 3 is the Button in the list above; adding a child before it would move the caption to
    // another node.
    window["children"][3]["children"] = {text("Caption", stretch(), "Take it", 36, 2 | 512)};

    ordered_json popup = {{"name", "Popup"},
                          {"rect", stretch()},
                          {"children", {image("Dim", stretch(), nullptr, false, {0, 0, 0, 0.6f}), window}}};
    // Children go from back to front: the background, the page, then the pop-up that covers it.
    ordered_json screen = {
        {"name", "Screen"},
        {"components", {{{"type", "Canvas"}}}},
        {"children", {image("Background", stretch(), nullptr, false, {0.95f, 0.93f, 0.9f, 1}), page, popup}}};
    return screen.dump();
}

// Takes every draw call and keeps only counts.
class CountingRenderer final : public engine::Renderer {
  public:
    // The same size the software renderer is created with, so both outputs stand for the same
    // screen.
    engine::Vec2 outputSize() const override { return {BusyMenu::kWidth, BusyMenu::kHeight}; }
    void beginFrame(engine::Color) override { quads_ = glyphs_ = 0; }
    void drawQuad(const engine::DrawQuad&) override { ++quads_; }
    void drawText(const engine::TextLayoutResult& text, std::string_view, const engine::Transform2D&, float,
                  const std::optional<engine::Rect>&) override {
        glyphs_ += text.glyphs.size();
    }
    engine::Result<engine::PixelBuffer> readPixels() override { return engine::fail("counting only"); }
    void endFrame() override {}

  private:
    size_t quads_ = 0, glyphs_ = 0;
};

} // namespace

BusyMenu::~BusyMenu() = default;

BusyMenu::BusyMenu(Output output) {
    const std::string font = fontFile();
    if (font.empty()) throw std::runtime_error("no DejaVuSans.ttf to draw text with");
    if (auto added = fonts_.addFontFile("Sans", font); !added) throw std::runtime_error(added.error());
    if (output == Output::Software) {
        auto created = engine::SdlRenderer::createOffscreen(kWidth, kHeight, &fonts_);
        if (!created) throw std::runtime_error(created.error());
        // Taken before the move below empties the result. It does not own the renderer; renderer_
        // does.
        software_ = created.value().get();
        renderer_ = std::move(created.value());
    } else {
        renderer_ = std::make_unique<CountingRenderer>();
    }
    ui_.setScreenSize({kWidth, kHeight});
    ui_.setTextMeasurer(&fonts_);
    // These keys are the sprite paths written by image(), registered before the template that
    // names them is instantiated.
    assets_.addSprite("bench/plate", plateSprite());
    assets_.addSprite("bench/cover", coverSprite());
    assets_.install(engine_);
    // Dereferences renderer_, so one of the branches above must have filled it first.
    pass_ = std::make_unique<engine::UiRenderPass>(engine_, *renderer_);

    auto parsed = engine::Template::parse(screenTemplate());
    if (!parsed) throw std::runtime_error("busy menu template: " + parsed.error());
    engine::Object& screen = engine::instantiate(parsed.value());
    for (int i = 0; i < kTiles; ++i) {
        // Stored in tile order, so index n in subtitles_ belongs to the node named "Tile" plus n.
        // A renamed node stops the setup here instead of leaving a frame with less work.
        engine::Object* subtitle = screen.findPath("Page/Tile" + std::to_string(i) + "/Subtitle");
        if (!subtitle) throw std::runtime_error("busy menu: no subtitle in tile " + std::to_string(i));
        subtitles_.push_back(subtitle->getComponent<engine::TextElement>());
    }
    engine::Object* countdown = screen.findPath("Popup/Window/Countdown");
    if (!countdown) throw std::runtime_error("busy menu: no countdown");
    countdown_ = countdown->getComponent<engine::TextElement>();
    clock_.step(2); // starts, first layout, glyphs and textures uploaded
}

void BusyMenu::frame() {
    // Counted up first, so the first call works with 1: tile 1 gets "Chapter 2 of 12" and the
    // countdown shows 00:09:59.
    ++frames_;
    char line[48];
    std::snprintf(line, sizeof line, "Chapter %d of 12", frames_ % 12 + 1);
    // A tile's turn comes round every 30 frames, when the chapter number has moved on by 6 modulo
    // 12, so its text differs from the one set on the previous visit.
    subtitles_[static_cast<size_t>(frames_ % kTiles)]->setText(line);
    // Runs from 600 down to 1 and starts over, one second per frame whatever the real time, so it
    // never reaches zero.
    const int left = 600 - frames_ % 600;
    std::snprintf(line, sizeof line, "Ends in 00:%02d:%02d", left / 60, left % 60);
    countdown_->setText(line);
    // Stepped last, so the new texts are part of the frame being measured.
    clock_.step();
}

} // namespace benchdata
