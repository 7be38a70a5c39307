#pragma once
// Search helpers for arrays of references.
#include <cstddef>
#include <functional>
#include <vector>

struct ArrayExtends {
    // The first element, in order, that is present and meets the condition; none otherwise.
    template <class T, class Condition> static T* First(const std::vector<T*>& items, Condition condition) {
        for (T* item : items)
            if (item && condition(*item)) return item;
        return nullptr;
    }
};
