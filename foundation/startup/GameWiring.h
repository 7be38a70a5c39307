#pragma once
// What a subsystem's wiring function is handed when the main scene is created: the run's
// services, the game controller (its object carries the service components) and a place to
// keep what the wiring makes for the run. Each function connects its subsystem to the ones
// below it and names the seams whose hooks it fills, so the start-up can list what is unset.
#include "engine/core/Object.h"
#include "foundation/startup/GameServices.h"
#include "foundation/startup/HookList.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GameController;

class GameWiring {
  public:
    GameWiring(GameServices& services, GameController& controller);

    GameServices& services;
    GameController& controller;
    const GameSettings& config() const { return services.config; }
    engine::Engine& engine() const;

    // A service component of the main scene: the one on the controller's object, else the
    // first in the scene; none when there is none.
    template <class T> T* component() const {
        if (T* own = controllerObject().getComponent<T>()) return own;
        return engine().template findComponent<T>();
    }

    // Keeps the object for as long as the controller lives.
    template <class T> T& keep(std::unique_ptr<T> object) {
        T& kept = *object;
        kept_.push_back(std::shared_ptr<void>(std::move(object)));
        return kept;
    }

    // A seam whose hooks this wiring fills; listed once however many name it.
    template <class T> void seam(const std::string& name) {
        addSeam(name, [name](HookList& list) { list.addStatic<T>(name); });
    }
    // An instance seam, found when the hooks are listed (`find` answers none once it is gone).
    template <class Find> void seam(const std::string& name, Find find) {
        addSeam(name, [name, find](HookList& list) {
            if (auto* instance = find()) list.add(name, *instance);
        });
    }

    // Every hook of the seams named so far, as they stand now.
    HookList hooks() const;

  private:
    engine::Object& controllerObject() const;
    void addSeam(const std::string& name, std::function<void(HookList&)> list);
    std::vector<std::pair<std::string, std::function<void(HookList&)>>> seams_;
    std::vector<std::shared_ptr<void>> kept_;
};

// One subsystem's wiring function, by the name its hooks give as their filler.
struct SubsystemWiring {
    const char* name;
    void (*wire)(GameWiring&);
};
