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
#include "foundation/SingletonResources.h"

#include <string>

template <class T> class MonoSingleton : public engine::Component {
  public:
    static T* Instance() {
        if (_applicationIsQuitting) return nullptr;
        engine::Engine* engine = engine::Engine::current();
        if (!engine || engine->isQuitting()) return nullptr;
        if (IsExist()) return _instance.get();

        // A live one is taken as it is: its own creation step initialises it.
        if (T* found = findLive(*engine)) {
            _instance = found;
            return found;
        }
        const std::string name = SingletonTypeName<T>();
        OwnDebug::Log("No instance of " + name);
        T* made = nullptr;
        if (engine::Object* object =
                SingletonResources::Instantiate(SingletonResources::ResourcePrefix + name)) {
            object->setName(name);
            made = object->getComponent<T>();
            if (made) OwnDebug::Log(name + " loaded from resources.");
        }
        if (!made) {
            engine::Object& object = engine->createObject("Temp Instance of " + SingletonFullTypeName<T>());
            made = &object.addComponent<T>();
            OwnDebug::Log(name + " a temporary one is created.");
        }
        // A made component registered itself in its awake (unless its object is inactive).
        if (!IsExist()) _instance = made;
        made->OneTimeInit();
        return _instance.get();
    }

    // An instance is registered and its object still exists.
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

    void awake() override {
        if (!IsExist()) {
            object().setKeepAcrossLoads(true);
            _instance = static_cast<T*>(this);
            OneTimeInit();
        } else if (_instance.get() != this) {
            engine().destroy(object());
        } else {
            object().setKeepAcrossLoads(true);
        }
    }

    void onApplicationQuit() override { _applicationIsQuitting = true; }

    void onDestroy() override {
        OwnDebug::Log(SingletonFullTypeName<T>() + " is destroyed.");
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

// The simpler variant: no resource step and no one-time set-up. `GetInstance` gives the
// registered component, else a live one in the loaded scenes, else a new object named after
// the type carrying a new one; none while quitting.
template <class T> class Singleton : public engine::Component {
  public:
    static T* GetInstance() {
        if (m_applicationIsQuitting) return nullptr;
        engine::Engine* engine = engine::Engine::current();
        if (!engine || engine->isQuitting()) return nullptr;
        if (T* registered = live(instance.get())) return registered;
        if (T* found = engine->findComponent<T>(); live(found)) {
            instance = found;
            return found;
        }
        engine::Object& object = engine->createObject(SingletonTypeName<T>());
        T& made = object.addComponent<T>();
        if (!live(instance.get())) instance = &made;
        return instance.get();
    }

    static void ResetForTests() {
        instance = nullptr;
        m_applicationIsQuitting = false;
    }

    void awake() override {
        if (!live(instance.get())) {
            instance = static_cast<T*>(this);
            object().setKeepAcrossLoads(true);
        } else if (instance.get() != this) {
            engine().destroy(object());
        } else {
            object().setKeepAcrossLoads(true);
        }
    }

    void onApplicationQuit() override { m_applicationIsQuitting = true; }

  private:
    static T* live(T* t) { return t && !t->isPendingDestroy() ? t : nullptr; }
    static inline engine::Ref<T> instance;
    static inline bool m_applicationIsQuitting = false;
};
