/*
 * Turns a template path into a live object by lookup, reading, parsing and instantiation, giving
 * null as soon as a step fails.
 */
#include "foundation/SingletonResources.h"

#include "engine/content/Resources.h"
#include "engine/core/Template.h"
#include "foundation/OwnDebug.h"

void SingletonResources::Use(const engine::Resources* resources) {
    resources_ = resources;
    // Drops an earlier replacement step, which would otherwise keep taking precedence over these
    // resources.
    instantiate = nullptr;
}

engine::Object* SingletonResources::Instantiate(const std::string& path) {
    if (instantiate) return instantiate(path);
    if (!resources_) return nullptr;
    // Only a template at the root of the templates folder, not one of the same name deeper.
    const engine::ResourceEntry* entry = resources_->findByPath(path, engine::AssetKind::Template);
    // A missing template is silent; only one that cannot be read or parsed is logged.
    if (!entry) return nullptr;
    auto json = resources_->readJson(*entry);
    if (!json) {
        OwnDebug::LogError("Template " + path + ": " + json.error());
        return nullptr;
    }
    auto made = engine::Template::fromJson(*json);
    if (!made) {
        OwnDebug::LogError("Template " + path + ": " + made.error());
        return nullptr;
    }
    return &engine::instantiate(*made);
}
