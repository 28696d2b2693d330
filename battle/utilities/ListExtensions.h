#pragma once

#include <algorithm>
#include <vector>

namespace battle {

/// Operations on lists that the game's types share.
struct ListExtensions {
    /// Whether every element of `items` is in `list`, by the element type's equality; true when `items`
    /// is empty. Repeats in `items` need only one match each.
    template <class T>
    [[nodiscard]] static bool ContainsAll(const std::vector<T>& list, const std::vector<T>& items) {
        return std::all_of(items.begin(), items.end(), [&list](const T& item) {
            return std::find(list.begin(), list.end(), item) != list.end();
        });
    }
};

}  // namespace battle
