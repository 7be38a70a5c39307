#pragma once
// Base of a manager component that exists once and survives scene loads. `Instance`
// returns the registered component; else a live one found in the loaded scenes; else one
// made from the resource template named after the type; else a new object carrying a new
// component. `Init` runs once per component. Nothing is handed out while the app quits,
// and a later duplicate destroys its own object.
//
// Usage: class UIManager : public MonoSingleton<UIManager> { void Init() override; };
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "foundation/OwnDebug.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

// The resource step: given a type name, instantiates that type's template from the app's
// resources and returns the new object, or none when there is no such template.
struct SingletonResources {
    static inline const std::string ResourcePrefix = "";
    static inline std::function<engine::Object*(const std::string& path)> instantiate;
};

template <class T> std::string SingletonTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

template <class T> class MonoSingleton : public engine::Component {
  public:
    static T* Instance() {
        if (_applicationIsQuitting) return nullptr;
        engine::Engine* engine = engine::Engine::current();
        if (!engine || engine->isQuitting()) return nullptr;
        if (T* registered = _instance.get(); registered && !registered->isPendingDestroy()) return registered;

        if (T* found = findLive(*engine)) {
            _instance = found;
            return found;
        }
        const std::string name = SingletonTypeName<T>();
        OwnDebug::Log("No instance of " + name);
        T* made = nullptr;
        if (SingletonResources::instantiate) {
            if (engine::Object* object =
                    SingletonResources::instantiate(SingletonResources::ResourcePrefix + name)) {
                object->setName(name);
                made = object->getComponent<T>();
                if (made) OwnDebug::Log(name + " loaded from resources.");
            }
        }
        if (!made) {
            engine::Object& object = engine->createObject("Temp Instance of " + name);
            made = &object.addComponent<T>();
            OwnDebug::Log(name + " a temporary one is created.");
        }
        if (!_instance.get()) _instance = made;
        if (made) made->OneTimeInit();
        return made;
    }

    static bool IsExist() {
        T* registered = _instance.get();
        return registered && !registered->isPendingDestroy();
    }

    void OneTimeInit() {
        if (_isInitialized) return;
        _isInitialized = true;
        Init();
    }

    // One-time set-up of the manager.
    virtual void Init() {}

    // Back to a fresh process (tests that build a new engine).
    static void ResetForTests() {
        _instance = nullptr;
        _applicationIsQuitting = false;
    }

  protected:
    void awake() override {
        T* registered = _instance.get();
        if (!registered || registered->isPendingDestroy()) {
            object().setKeepAcrossLoads(true);
            _instance = static_cast<T*>(this);
            OneTimeInit();
        } else if (registered != this) {
            engine().destroy(object());
        } else {
            object().setKeepAcrossLoads(true);
        }
    }

    void onApplicationQuit() override { _applicationIsQuitting = true; }

    void onDestroy() override {
        OwnDebug::Log(SingletonTypeName<T>() + " is destroyed.");
        if (_instance.get() == this) _instance = nullptr;
    }

  private:
    static T* findLive(engine::Engine& engine) {
        T* found = nullptr;
        engine.visitAll([&](engine::Object& o) {
            if (found || !o.activeInHierarchy()) return false;
            for (T* candidate : o.getComponents<T>())
                if (!candidate->isPendingDestroy()) {
                    found = candidate;
                    break;
                }
            return !found;
        });
        return found;
    }

    static inline engine::Ref<T> _instance;
    static inline bool _applicationIsQuitting = false;
    bool _isInitialized = false;
};
