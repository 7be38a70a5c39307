#pragma once
// The registry of component types: each type registers once with its name, its base type and
// (through its fields(V&) list) the serialized fields that drive template loading, copying
// and the debug dump. Types are created by name and asked about their bases.
//
//   class Fader : public engine::Component { public: float alpha_ = 1;
//       template <class V> void fields(V& v) { v("alpha", alpha_); } };
//   ENGINE_REGISTER_COMPONENT(Fader, engine::Component, "Fader")   // beside the class
//
// The macro registers at static initialisation in every translation unit that includes it
// (registration is idempotent), so put it in the type's header. A type that is only ever
// made from data should also be registered by its module's start-up function, as a static
// library drops translation units nothing refers to.
// Persistent calls reach methods registered with registerMethod (or a static
// `template <class M> static void methods(M& m) { m("Play", &T::play); }` in the type).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

namespace detail {
struct MethodProbe {
    template <class M> void operator()(const char*, M) {}
};
} // namespace detail

struct TypeInfo {
    std::string name;
    std::string fullName;
    std::type_index type;
    std::optional<std::type_index> base;
    std::unique_ptr<Component> (*create)() = nullptr;
    void (*read)(Component&, const nlohmann::json& fields, FieldReadContext&) = nullptr;
    nlohmann::json (*write)(const Component&, FieldWriteContext&) = nullptr;
    void (*copy)(const Component& source, Component& dest, FieldRemap&) = nullptr;
    std::unordered_map<std::string, std::function<void(Component&)>> methods;

    const TypeInfo* baseType() const;
    // Itself or a base of it.
    bool isA(const TypeInfo& other) const;
    bool isA(std::string_view typeName) const;
    // The method registered on this type or its nearest base.
    const std::function<void(Component&)>* findMethod(std::string_view method) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T> const TypeInfo* of() const { return find(std::type_index(typeid(T))); }
    std::vector<const TypeInfo*> all() const;
    // A fresh component of the named type, or null when the name is unknown.
    std::unique_ptr<Component> create(std::string_view name) const;

    // Registration is idempotent: the first one for a type wins.
    const TypeInfo& add(TypeInfo info);
    TypeInfo* findMutable(std::type_index type);

  private:
    TypeRegistry();
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T, class Base>
const TypeInfo& registerComponent(std::string name, std::string fullName = {}) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Base, T>);
    TypeRegistry& reg = TypeRegistry::instance();
    if (const TypeInfo* existing = reg.of<T>()) return *existing;
    TypeInfo info{std::move(name),
                  std::move(fullName),
                  std::type_index(typeid(T)),
                  std::type_index(typeid(Base)),
                  nullptr,
                  nullptr,
                  nullptr,
                  nullptr,
                  {}};
    if (info.fullName.empty()) info.fullName = info.name;
    info.create = []() -> std::unique_ptr<Component> { return makeComponent<T>(); };
    info.read = [](Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
        if constexpr (HasFields<T>) {
            JsonFieldReader r(j, ctx);
            static_cast<T&>(c).fields(r);
        }
    };
    info.write = [](const Component& c, FieldWriteContext& ctx) {
        nlohmann::json out = nlohmann::json::object();
        if constexpr (HasFields<T>) {
            JsonFieldWriter w(out, ctx);
            const_cast<T&>(static_cast<const T&>(c)).fields(w);
        }
        return out;
    };
    info.copy = [](const Component& src, Component& dst, FieldRemap& remap) {
        if constexpr (HasFields<T>) {
            FieldAddressCollector from;
            const_cast<T&>(static_cast<const T&>(src)).fields(from);
            FieldCopier to(from.addresses, remap);
            static_cast<T&>(dst).fields(to);
        }
    };
    if constexpr (requires(detail::MethodProbe & p) { T::methods(p); }) {
        struct Adder {
            TypeInfo& info;
            void operator()(const char* n, void (T::*m)()) {
                info.methods[n] = [m](Component& c) { (static_cast<T&>(c).*m)(); };
            }
        } adder{info};
        T::methods(adder);
    }
    return reg.add(std::move(info));
}

// Adds a method that persistent calls can name; the type must be registered first.
template <class T> bool registerMethod(const std::string& name, void (T::*method)()) {
    TypeInfo* info = TypeRegistry::instance().findMutable(std::type_index(typeid(T)));
    if (!info) return false;
    info->methods[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    return true;
}

// The component's type is `typeName` or derives from it.
bool isComponentOfType(const Component& c, std::string_view typeName);

} // namespace engine

#define ENGINE_DETAIL_CONCAT2(a, b) a##b
#define ENGINE_DETAIL_CONCAT(a, b) ENGINE_DETAIL_CONCAT2(a, b)
#define ENGINE_REGISTER_COMPONENT(Type, Base, Name)                                                          \
    [[maybe_unused]] static const ::engine::TypeInfo& ENGINE_DETAIL_CONCAT(                                  \
        engineTypeRegistration_, __COUNTER__) = ::engine::registerComponent<Type, Base>(Name)
