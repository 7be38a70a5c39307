/*
 * Hooks a callback into the engine's render phase and turns the draw list into renderer calls, one
 * complete frame at a time. Each item's transform and clip are first scaled from UI screen units
 * to output pixels; invisible items are then dropped, and the rest are drawn according to their
 * component type. Items are submitted in list order, which therefore decides what covers what. The
 * engine and the renderer are held by reference and must outlive the pass.
 */
#include "engine/render/UiRenderPass.h"

#include "engine/render/SpriteGeometry.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The sprite may be null, and only the sliced path dereferences it. A sliced image without a
// border has nothing to slice, so it becomes one quad stretched over the rect, ignoring the aspect
// setting.
std::vector<LocalQuad> imageQuads(const Image& img, const Rect& rect) {
    const Sprite* s = img.sprite().get();
    switch (img.type()) {
    case ImageType::Sliced:
        if (s && s->border.any()) return slicedQuads(rect, *s, img.fillCenter());
        return simpleQuads(rect, s, false);
    case ImageType::Filled:
        return filledQuads(rect, s,
                           img.fillMethod() == ImageFillMethod::Vertical ? FillMethod::Vertical
                                                                         : FillMethod::Horizontal,
                           img.fillOrigin(), img.fillAmount());
    default:
        return simpleQuads(rect, s, img.preserveAspect());
    }
}

// The glyphs again in the outline's colour (each keeps its own alpha, so a text that is
// typed in stays hidden), shifted to the four diagonals of the effect distance.
void drawOutline(Renderer& renderer, const TextLayoutResult& laid, std::string_view font, const Transform2D& world,
                 float alpha, const std::optional<Rect>& clip, const TextOutline& outline) {
    TextLayoutResult tinted = laid;
    for (LaidGlyph& g : tinted.glyphs) {
        Color c = outline.effectColor;
        c.a *= g.color.a;
        g.color = c;
    }
    const Vec2 d = outline.effectDistance;
    // The offset is applied inside the world transform, so the outline turns and scales with the
    // text. A distance of (2, 1) draws copies at (2, 1), (2, -1), (-2, 1) and (-2, -1).
    for (Vec2 offset : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
        renderer.drawText(tinted, font, world * Transform2D::translation(offset.x, offset.y), alpha, clip);
}

// Whether a graphic that draws inside its rect can touch no pixel of the clip or the
// output: clips are widened to whole pixels when drawn, hence the margin.
bool drawsNothing(const Rect& rect, const Transform2D& world, const std::optional<Rect>& clip, Vec2 out) {
    constexpr float kMargin = 1;
    // A rotated rect is tested by its upright bounding box, so an item may be kept although it
    // shows nothing, but one that could show is not dropped.
    const Rect b = boundsOf(rectmath::worldCorners(rect, world));
    auto apart = [&](const Rect& area) {
        return b.xMax() < area.x - kMargin || b.x > area.xMax() + kMargin || b.yMax() < area.y - kMargin ||
               b.y > area.yMax() + kMargin;
    };
    return apart(Rect{0, 0, out.x, out.y}) || (clip && apart(*clip));
}

} // namespace

UiRenderPass::UiRenderPass(Engine& engine, Renderer& renderer) : engine_(engine), renderer_(renderer) {
    // The callback captures this object's address, so it has to be removed in the destructor and
    // the pass cannot be copied.
    phase_ = engine.addPhaseCallback(Phase::Render, "ui.render", [this] {
        if (enabled_) drawFrame();
    });
}

UiRenderPass::~UiRenderPass() {
    engine_.removePhaseCallback(phase_);
}

void UiRenderPass::drawFrame() {
    renderer_.beginFrame(clear_);
    UiSystem* ui = UiSystem::of(engine_);
    Vec2 screen = ui ? ui->screenSize() : UiSystem::kDefaultScreen;
    Vec2 out = renderer_.outputSize();
    // A 1920-wide UI screen on a 960-wide output gives a horizontal factor of 0.5. The two axes
    // scale independently, so differing proportions stretch the picture.
    Transform2D toOutput = Transform2D::scaling(out.x / screen.x, out.y / screen.y);
    auto toOutputRect = [&](const Rect& r) {
        return Rect{r.x * toOutput.a, r.y * toOutput.d, r.w * toOutput.a, r.h * toOutput.d};
    };
    drawn_ = 0;
    for (const DrawItem& item : buildDrawList(engine_)) {
        if (item.groupAlpha <= 0) continue;
        std::optional<Rect> clip;
        if (item.clip) {
            // An empty clip hides the item completely; it must not be mistaken for having no clip,
            // which draws unrestricted.
            if (item.clip->w <= 0 || item.clip->h <= 0) continue;
            clip = toOutputRect(*item.clip);
        }
        Transform2D world = toOutput * item.world;
        Object& o = item.graphic->object();
        Rect rect = ownRectOf(o);
        Color color = item.graphic->drawColor();
        color.a *= item.groupAlpha;
        if (auto* img = componentCast<Image>(item.graphic)) {
            if (color.a <= 0 || drawsNothing(rect, world, clip, out)) continue;
            for (const LocalQuad& q : imageQuads(*img, rect))
                renderer_.drawQuad(toDrawQuad(q, world, img->sprite().get(), color, clip));
        } else if (auto* raw = componentCast<RawImage>(item.graphic)) {
            if (color.a <= 0 || drawsNothing(rect, world, clip, out)) continue;
            DrawQuad q;
            q.corners = rectmath::worldCorners(rect, world);
            Rect uv = raw->uvRect();
            // uvRect counts v from the bottom and the quad from the top, hence 1 - v. The full
            // rect (0, 0, 1, 1) yields v values 1, 0, 0, 1, in the same corner order as
            // worldCorners.
            q.uv = {Vec2{uv.x, 1 - uv.y}, Vec2{uv.x, 1 - uv.yMax()}, Vec2{uv.xMax(), 1 - uv.yMax()},
                    Vec2{uv.xMax(), 1 - uv.y}};
            q.texture = raw->texture();
            q.color = color;
            q.clip = clip;
            renderer_.drawQuad(q);
        } else if (auto* text = componentCast<TextElement>(item.graphic)) {
            const TextLayoutResult& laid = text->layout();
            float alpha = item.groupAlpha * (color.a / std::max(1e-6f, item.graphic->color().a));
            if (item.graphic->color().a <= 0) alpha = item.groupAlpha;
            if (alpha <= 0 || laid.glyphs.empty()) continue;
            // The outline goes first so that the text itself is painted over it.
            if (const auto* outline = o.getComponent<TextOutline>();
                outline && outline->enabled() && outline->effectColor.a > 0)
                drawOutline(renderer_, laid, text->font(), world, alpha, clip, *outline);
            renderer_.drawText(laid, text->font(), world, alpha, clip);
        } else {
            continue;
        }
        // Counts graphics, not quads: a sliced image adds one however many pieces it has.
        ++drawn_;
    }
    renderer_.endFrame();
}

} // namespace engine
