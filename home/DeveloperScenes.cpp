/*
 * Registers two scenes by name. The carousel is built in code by BuildCarouselScene, while the
 * dates scene is read here from its JSON template and handed over as data. A missing or unreadable
 * template comes back as an error result, not an exception.
 */
#include "home/DeveloperScenes.h"

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/Getter.h"
#include "foundation/OwnDebug.h"
#include "home/HomeMenus.h"
#include "home/MainDynamicSlider.h"

namespace {

void BuildCarouselScene(engine::Engine& engine) {
    engine::Object& root = engine.createObject("CarouselCanvas");
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.scaler().mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.scaler().referenceResolution = {1080, 1920};
    canvas.scaler().matchWidthOrHeight = 0.5f;
    auto& backdrop = root.addComponent<engine::Image>();
    backdrop.setSprite(engine::AssetRef{"sprite", "QuorelleLoveStoriesSprites/Theme/background"});
    // The backdrop is no pointer target, which leaves touches to the carousel above it.
    backdrop.setPointerTarget(false);
    // The copy takes the template root's own name. With no template the scene still opens, showing
    // the backdrop alone.
    if (const engine::Template* carousel = Getter::GetPrefab<MainDynamicSlider>())
        engine::instantiate(*carousel, &root).setName(carousel->root().name());
    else
        OwnDebug::LogError("No template carries the banner carousel");
}

} // namespace

engine::Result<void> DeveloperScenes::Register(engine::Engine& engine, const engine::Resources& resources) {
    // Comes before both registrations, so the home components are known by the time a scene is
    // built.
    RegisterHomeMenuComponents();
    // Registered ahead of the template lookup, so a failure below still leaves this scene
    // registered.
    engine.registerScene(Carousel, BuildCarouselScene);
    const engine::ResourceEntry* entry = resources.find(DatesSceneTemplate, engine::AssetKind::Text);
    if (!entry) return engine::fail(std::string("scene template ") + DatesSceneTemplate + " not found");
    auto data = resources.readJson(*entry);
    if (!data) return engine::fail(std::string("scene template ") + DatesSceneTemplate + ": " + data.error());
    engine.registerScene(Dates, std::move(*data));
    return {};
}
