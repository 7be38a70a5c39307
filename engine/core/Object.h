#pragma once
// A scene object: a name, an active-self flag (active-in-hierarchy derived from it and its
// ancestors), ordered children, owned components and the anchored-rectangle fields. Objects
// are made by the Engine (createObject), by instantiate or by loading a scene or template;
// they are removed by destroy() at the end of the frame (see Engine.h).
//
// Lookups: findChild / findPath walk one level at a time, inactive children included, first
// match in child order. Component lookups with includeInactive = false skip objects whose
// own flag or an ancestor's is off (a disabled component on an active object is found).
// Objects pending destroy are still found until the destroy point.
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/RectFields.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class Object : public Entity {
  public:
    ~Object() override;

    Engine& engine() const { return *engine_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // "Root/Panel/Button", for logs and dumps.
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switches this object on or off; hooks run down the tree in pre-order. Under an
    // inactive ancestor only the flag is stored.
    void setActive(bool active);
    // Sets the own flag of this object and of every descendant, then runs one hook pass.
    void setActiveRecursively(bool active);
    // A template object (never live) rather than part of the loaded scenes.
    bool isTemplate() const;
    bool isPendingDestroy() const { return pendingDestroy_; }

    // Keep-across-scene-loads, which applies to the object's root.
    void setKeepAcrossLoads(bool keep = true);
    bool keepAcrossLoads() const;

    // Tree.
    Object* parent() const { return parent_; }
    Object& root();
    size_t childCount() const { return children_.size(); }
    Object* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // Re-parents under `parent` (null: a root of the active scene) as its last child. With
    // keepWorld the engine's keep-world hook recomputes the local fields (engine/ui sets it).
    // Refused (false, logged) when it would make a cycle or mix templates and scenes.
    bool setParent(Object* parent, bool keepWorld);
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Object& ancestor) const; // self counts
    Object* findChild(std::string_view name) const;
    Object* findPath(std::string_view path) const; // "A/B/C"

    // Rectangle fields. Setters notify observers only on a real change.
    const RectFields& rect() const { return rect_; }
    void setRect(const RectFields& r);
    void setAnchorMin(Vec2 v) { setField(&RectFields::anchorMin, v); }
    void setAnchorMax(Vec2 v) { setField(&RectFields::anchorMax, v); }
    void setPivot(Vec2 v) { setField(&RectFields::pivot, v); }
    void setAnchoredPosition(Vec2 v) { setField(&RectFields::anchoredPosition, v); }
    void setSizeDelta(Vec2 v) { setField(&RectFields::sizeDelta, v); }
    void setLocalZ(float z) { setField(&RectFields::localZ, z); }
    void setRotationZ(float degrees) { setField(&RectFields::rotationZ, degrees); }
    void setLocalScale(Vec3 s) { setField(&RectFields::localScale, s); }
    // Bumped on every rect change, for caches keyed on it.
    uint64_t rectVersion() const { return rectVersion_; }

    // Components. A component added to a live object awakes and enables inside the call.
    template <class T> T& addComponent();
    Component& addComponent(std::unique_ptr<Component> c);
    // Deferred, like destroy(component).
    void removeComponent(Component& c);
    size_t componentCount() const { return components_.size(); }
    Component* component(size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    // Self first, then the descendants depth-first in child order.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Self, then the ancestors.
    template <class T> T* getComponentInParent(bool includeInactive = false) const;

    // Pre-order walk of this subtree; `fn` returns false to skip an object's children.
    template <class F> void visit(F&& fn) {
        if (!fn(*this)) return;
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->visit(fn);
    }

  private:
    friend class Engine;
    friend class Component;
    Object(Engine& engine, std::string name);
    template <class M, class V> void setField(M RectFields::*field, V v) {
        if (rect_.*field == v) return;
        rect_.*field = v;
        rectChanged();
    }
    void rectChanged();
    bool activeInTree() const; // own flags up to the root, scene membership ignored

    Engine* engine_;
    std::string name_;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectFields rect_;
    uint64_t rectVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    // Roots only: part of the loaded scenes (rather than a template or a scene being built),
    // kept across loads, a template.
    bool inWorld_ = false;
    bool keep_ = false;
    bool template_ = false;
};

template <class T> T& Object::addComponent() {
    auto c = makeComponent<T>();
    T& ref = *c;
    addComponent(std::unique_ptr<Component>(std::move(c)));
    return ref;
}

template <class T> T* Object::getComponent() const {
    for (auto& c : components_)
        if (auto* t = componentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInTree()) return nullptr;
    T* found = nullptr;
    const_cast<Object*>(this)->visit([&](Object& o) {
        if (found || (!includeInactive && !o.activeSelf_)) return false;
        found = o.getComponent<T>();
        return !found;
    });
    return found;
}

template <class T> std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInTree()) return out;
    const_cast<Object*>(this)->visit([&](Object& o) {
        if (!includeInactive && !o.activeSelf_) return false;
        for (auto& c : o.components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

template <class T> T* Object::getComponentInParent(bool includeInactive) const {
    for (const Object* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInTree()) continue;
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> T* Component::getComponent() const {
    return object_->getComponent<T>();
}

} // namespace engine
