#pragma once
// What the unit framework reaches of the home screen manager, which lives in a subsystem
// built on this one: the list of open pages and the parent of pop-ups. The manager fills
// the hooks when it starts; an empty hook is skipped (no list, no parent).
#include "engine/core/Object.h"

#include <functional>

class Page;

struct UnitLinks {
    // UIManager::ToAddRemoveUnitIntoList.
    static inline std::function<void(Page* unit, bool toAdd)> ToAddRemoveUnitIntoList;
    // UIManager::popUpParent.
    static inline std::function<engine::Object*()> popUpParent;

    static engine::Object* PopUpParent() { return popUpParent ? popUpParent() : nullptr; }
    template <class V> static void Hooks(V& v) {
        // The home screen manager links them itself when it is created.
        v("ToAddRemoveUnitIntoList", "scene", ToAddRemoveUnitIntoList);
        v("popUpParent", "scene", popUpParent);
    }
    static void Reset() {
        ToAddRemoveUnitIntoList = nullptr;
        popUpParent = nullptr;
    }
};
