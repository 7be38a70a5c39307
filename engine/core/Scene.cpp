/*
 * Keeps a table of named scene sources and replaces the current scene with one of them. A load
 * request only stores the name; applySceneLoad does the work later. It destroys the roots not
 * marked keep_, builds the new ones into staged_ while staging_ is set, then moves them into
 * roots_, recomputes their flags and reconciles each tree. A Pending from loadSceneAsync sits in
 * loadWaiters_ until applySceneLoad completes it.
 */
#include "engine/core/Scene.h"

#include "engine/base/Log.h"
#include "engine/core/Template.h"

namespace engine {

void Engine::registerScene(std::string name, nlohmann::json data) {
    // The name is the key, so registering it again replaces the earlier source.
    scenes_[std::move(name)] = SceneSource{std::move(data), nullptr};
}

void Engine::registerScene(std::string name, std::function<void(Engine&)> build) {
    scenes_[std::move(name)] = SceneSource{nullptr, std::move(build)};
}

bool Engine::hasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

void Engine::loadScene(std::string name) {
    // A second request before the load is applied overwrites the first, so the last name wins.
    pendingLoad_ = std::move(name);
}

Pending<bool> Engine::loadSceneAsync(std::string name) {
    pendingLoad_ = std::move(name);
    Pending<bool> p;
    // The waiter is not tied to its name: if a later request replaces the name, this Pending
    // completes with that load's result.
    loadWaiters_.push_back(p);
    return p;
}

void Engine::applySceneLoad() {
    if (!pendingLoad_) return;
    std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    // Name and waiters are taken out before any builder or awake runs, so a load requested from
    // there is kept for the next call instead of mixing with this one.
    std::vector<Pending<bool>> waiters = std::move(loadWaiters_);
    loadWaiters_.clear();
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log::error("no scene named \"" + name + "\"");
        for (auto& w : waiters)
            w.complete(false);
        return;
    }
    const SceneSource& source = it->second;

    std::vector<Object*> old;
    for (auto& r : roots_)
        if (!r->keep_) old.push_back(r.get());
    destroyBatch(old, {});

    staging_ = true;
    if (source.build) {
        try {
            source.build(*this);
        } catch (const std::exception& e) {
            log::error("exception while building scene \"" + name + "\": " + e.what());
        }
    } else {
        const nlohmann::json& data = source.data;
        const nlohmann::json* list = data.is_object() && data.contains("roots") ? &data["roots"] : &data;
        std::vector<const nlohmann::json*> nodes;
        if (list->is_array())
            for (const auto& n : *list)
                nodes.push_back(&n);
        else
            log::error("scene \"" + name + "\" has no list of roots");
        std::vector<std::string> warnings;
        auto objects = detail::loadObjects(*this, nodes, false, false, warnings);
        for (const std::string& w : warnings)
            log::warning("scene \"" + name + "\": " + w);
        if (!objects)
            log::error("scene \"" + name + "\" failed to load: " + objects.error());
        else
            for (auto& o : *objects)
                attach(std::move(o), nullptr);
    }
    staging_ = false;

    std::vector<std::unique_ptr<Object>> fresh = std::move(staged_);
    staged_.clear();
    std::vector<Object*> added;
    for (auto& o : fresh) {
        o->inWorld_ = true;
        added.push_back(o.get());
        roots_.push_back(std::move(o));
    }
    orderDirty_ = true;
    ++changeCount_;
    // All flags first, so that an awake anywhere sees the whole scene active.
    for (Object* o : added)
        recomputeFlags(*o);
    for (Object* o : added)
        reconcileTree(*o);
    activeScene_ = name;
    time_.sceneLoadTime_ = time_.time_;
    for (auto& w : waiters)
        w.complete(true);
}

} // namespace engine
