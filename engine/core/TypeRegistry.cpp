/*
 * Keeps one record per component type and answers questions about names, C++ types and
 * inheritance. A record knows its base only as a type_index, so a walk up the chain looks each
 * base up in the registry, and ends at Component or at a base that is not registered.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

// Resolved on each call, so a type may be registered before its base.
const TypeInfo* TypeInfo::baseType() const {
    return base ? TypeRegistry::instance().find(*base) : nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->baseType())
        if (t == &other) return true;
    return false;
}

bool TypeInfo::isA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->baseType())
        if (t->name == typeName || t->fullName == typeName) return true;
    return false;
}

// Starts at the type itself, so a method registered on a derived type hides one of the same name
// on its base.
const std::function<void(Component&)>* TypeInfo::findMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->baseType())
        if (auto it = t->methods.find(std::string(method)); it != t->methods.end()) return &it->second;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

// Calls add directly: going through instance() here would re-enter the static's own
// initialisation.
TypeRegistry::TypeRegistry() {
    TypeInfo root{"Component",  "Component", std::type_index(typeid(Component)),
                  std::nullopt, nullptr,     nullptr,
                  nullptr,      nullptr,     {}};
    add(std::move(root));
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

TypeInfo* TypeRegistry::findMutable(std::type_index type) {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_)
        out.push_back(t.get());
    return out;
}

// Also null for "Component", which is registered without a create function.
std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
    const TypeInfo* t = find(name);
    return t && t->create ? t->create() : nullptr;
}

const TypeInfo& TypeRegistry::add(TypeInfo info) {
    if (TypeInfo* existing = findMutable(info.type)) return *existing;
    // Each record has its own allocation, so the pointers in both maps stay valid as types_ grows.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* t = types_.back().get();
    byType_.emplace(t->type, t);
    // emplace keeps the first entry, so a second type with a taken short name is found only by its
    // full name or C++ type.
    byName_.emplace(t->name, t);
    if (t->fullName != t->name) byName_.emplace(t->fullName, t);
    return *t;
}

bool isComponentOfType(const Component& c, std::string_view typeName) {
    const TypeInfo* t = c.type();
    return t ? t->isA(typeName) : false;
}

} // namespace engine
