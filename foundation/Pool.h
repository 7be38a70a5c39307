#pragma once
// A pool of reusable screen objects: Pull takes the first stored item or makes a new copy
// of the template under the parent (not switched on: the caller does that); Push stores an
// item and switches its object off.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <deque>

template <class T> class Pool {
  public:
    Pool(T& prefab, engine::Object* parent) : prefab_(&prefab), parent_(parent) {}

    void Push(T& item) {
        list.push_back(engine::Ref<T>(&item));
        item.object().setActive(false);
    }

    // None when the template is gone.
    T* Pull() {
        while (!list.empty()) {
            T* item = list.front().get();
            list.pop_front();
            if (item) return item; // an item destroyed while stored is skipped
        }
        T* prefab = prefab_.get();
        if (!prefab) return nullptr;
        engine::Object& copy = engine::instantiate(prefab->object(), parent_.get());
        return copy.getComponent<T>();
    }

    std::deque<engine::Ref<T>> list;

  private:
    engine::Ref<T> prefab_;
    engine::Ref<engine::Object> parent_;
};
