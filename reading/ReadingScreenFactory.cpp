/*
 * Turns a book id into a live reading screen: the id picks a template path, the template is found
 * among the resources, parsed and cached, and a copy goes under the parent with a new
 * `UIBookInfo`. `MakeReadingScreenFactory` registers the components first, then returns a closure
 * that runs these steps for each book. A template that can't be found, read or parsed gives an
 * empty screen pointer, with the reason logged.
 */
#include "reading/ReadingScreenFactory.h"

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "foundation/Getter.h"
#include "foundation/OwnDebug.h"
#include "reading/ReadingLayoutFixes.h"
#include "reading/UIBookInfo.h"
#include "story/FullBookInfo.h"

#include <map>
#include <memory>

namespace {

// The screen templates, read once per engine (a new engine stands for a new process).
const engine::Template* ScreenTemplate(const std::string& path) {
    static std::map<std::string, std::shared_ptr<engine::Template>> cache;
    static uint32_t loadedFor = 0;
    if (UIResourceFolders::EngineChanged(loadedFor)) cache.clear();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    const engine::Resources* resources = UIResourceFolders::resources;
    const engine::ResourceEntry* entry = resources ? resources->findByPath(path, engine::AssetKind::Template) : nullptr;
    // The second lookup runs only when the first finds nothing. Null resources leave the entry
    // null too, so past the check below `resources` can be used without another test.
    if (!entry) entry = resources ? resources->findTemplate(path) : nullptr;
    if (!entry) {
        OwnDebug::LogError("Prefab " + path + " not found!");
        return nullptr;
    }
    auto data = resources->readJson(*entry);
    if (!data) {
        OwnDebug::LogError("Template " + path + ": " + data.error());
        return nullptr;
    }
    auto parsed = engine::Template::fromJson(*data);
    if (!parsed) {
        OwnDebug::LogError("Template " + path + ": " + parsed.error());
        return nullptr;
    }
    auto shared = std::make_shared<engine::Template>(std::move(*parsed));
    // Only a parsed template is stored, so a failed load is tried again, and logged again, at the
    // next request.
    cache[path] = shared;
    return shared.get();
}

} // namespace

std::string ReadingScreenTemplatePath(const std::string& bookId) {
    std::string path = "UI/StandartUI/StandartUI";
    if (FullBookInfo::IsFullGrowtHero(bookId)) path += "_2";
    return path;
}

BookScreenPtr BuildReadingScreen(const engine::Template& source, engine::Object* parent,
                                                const std::string& bookId) {
    engine::Object& root = engine::instantiate(source, parent);
    for (UIBookInfo* old : root.getComponents<UIBookInfo>())
        root.engine().destroy(*old);
    UIBookInfo& screen = root.addComponent<UIBookInfo>();
    UIBookInfo::Instance = &screen;
    return &screen;
}

UIController::ScreenFactory MakeReadingScreenFactory(engine::Ref<engine::Object> parent) {
    RegisterReadingComponents();
    // The parent is resolved at each build, not when the factory is made.
    return [parent](const std::string& bookId) -> BookScreenPtr {
        const engine::Template* source = ScreenTemplate(ReadingScreenTemplatePath(bookId));
        if (!source) return {};
        return BuildReadingScreen(*source, parent.get(), bookId);
    };
}
