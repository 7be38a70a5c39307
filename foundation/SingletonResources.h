#pragma once
// The resource step of the manager singletons: a template at the root of the app's
// resources named after a type ("GlobalTime" for templates/GlobalTime.json), instantiated
// into the loaded scenes. Type names are those of the compiler, without namespaces for
// the short form.
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {
class Resources;
}

struct SingletonResources {
    static inline const std::string ResourcePrefix = "";

    // Where templates come from; none: there is no resource step.
    static void Use(const engine::Resources* resources);
    // A replacement of the whole step (tests); cleared by Use.
    static inline std::function<engine::Object*(const std::string& path)> instantiate;

    // The template at `path` instantiated as a root of the active scene, or none when there
    // is no such template or it cannot be read (logged).
    static engine::Object* Instantiate(const std::string& path);

  private:
    static inline const engine::Resources* resources_ = nullptr;
};

// "ns::Type<int>" as the compiler spells it.
template <class T> std::string SingletonFullTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

// The full name without its namespaces: "Type<int>".
template <class T> std::string SingletonTypeName() {
    std::string full = SingletonFullTypeName<T>();
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}
