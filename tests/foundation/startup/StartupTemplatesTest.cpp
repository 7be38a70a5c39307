// The start-up's data: the two scenes and the loading screens' and chooser's templates load
// with every component type known and every reference resolved, and each unit kind the
// start-up creates has a template whose root carries its class.
#include "engine/content/Resources.h"
#include "engine/core/Template.h"
#include "foundation/Page.h"
#include "foundation/UIUnitsNames.h"
#include "app/boot/GameBoot.h"

#include <gtest/gtest.h>

namespace {

// Loads the start-up's resource data from the source tree through the engine's own readers and
// checks what comes out, without stepping a frame. The resource index is read once, on first use,
// and both tests share it. Each test registers the game's components before it parses anything, so
// that the type names in the data can be matched to classes. One test then looks at the root of
// each unit template, the other builds whole scenes in an engine.
const engine::Resources& SourceResources() {
    static std::optional<engine::Resources> resources;
    if (!resources) {
        auto loaded = engine::Resources::load(std::string(STORIES_SOURCE_DIR) + "/resources");
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error());
        resources.emplace(std::move(loaded.value()));
    }
    return *resources;
}

TEST(StartupTemplates, UnitsLoadCleanAndCarryTheirClass) {
    GameBoot::RegisterComponents();
    engine::Engine engine;
    const std::pair<const char*, std::pair<UIUnitsNames, const char*>> units[] = {
        {"QuorelleLoveStoriesPrefabs/Startup/GameLoading",
         {UIUnitsNames::GameLoading, "GameloadingScreenHandler"}},
        {"QuorelleLoveStoriesPrefabs/Startup/BookLoading",
         {UIUnitsNames::BookLoading, "BookLoadingScreenController"}},
        {"QuorelleLoveStoriesPrefabs/Startup/FirstStory", {UIUnitsNames::FirstStory, "FirstStoryHandler"}},
    };
    for (const auto& [path, unit] : units) {
        SCOPED_TRACE(path);
        const engine::ResourceEntry* entry = SourceResources().findTemplate(path);
        // A failed ASSERT returns from the whole test body, so units listed after a broken one are
        // not checked in that run.
        ASSERT_NE(entry, nullptr);
        auto data = SourceResources().readJson(*entry);
        ASSERT_TRUE(data);
        auto t = engine::Template::fromJson(*data);
        ASSERT_TRUE(t) << t.error();
        // The streamed message is evaluated only when the check fails, so front() is not reached
        // on an empty list.
        EXPECT_TRUE(t->warnings().empty()) << t->warnings().front();
        Page* page = t->root().getComponent<Page>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->unitName, unit.first);
        EXPECT_TRUE(engine::isComponentOfType(*page, unit.second));
    }
}

TEST(StartupTemplates, ScenesLoadWithEveryTypeKnownAndEveryReferenceResolved) {
    GameBoot::RegisterComponents();
    for (const char* path : {GameBoot::StartupSceneTemplate, GameBoot::MainSceneTemplate}) {
        SCOPED_TRACE(path);
        const engine::ResourceEntry* entry = SourceResources().find(path, engine::AssetKind::Text);
        ASSERT_NE(entry, nullptr);
        auto data = SourceResources().readJson(*entry);
        ASSERT_TRUE(data);
        // Each scene gets its own engine, so objects of the first cannot satisfy lookups of the
        // second.
        engine::Engine engine;
        std::vector<const nlohmann::json*> roots;
        for (const auto& r : (*data)["roots"])
            roots.push_back(&r);
        std::vector<std::string> warnings;
        auto objects = engine::detail::loadObjects(engine, roots, true, false, warnings);
        ASSERT_TRUE(objects) << objects.error();
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        // One object is expected for each root.
        EXPECT_EQ(objects->size(), roots.size());
    }
}

} // namespace
