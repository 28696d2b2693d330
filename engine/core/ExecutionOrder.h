#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

/// The one table that orders Awake, Start, Update and LateUpdate across component classes:
/// lower numbers run first, ties run in scene order. Classes not in the table have order 0.
/// The game registers its needs in one place (game/ExecutionOrderTable.cpp) so they are visible together.
class ExecutionOrder {
public:
    /// Sets the order of a class.
    template <class T>
    static void Set(int order) {
        Set(typeid(T), order);
    }
    static void Set(const std::type_info& type, int order);
    /// The order of a component's class.
    [[nodiscard]] static int Of(const Component& component);
    [[nodiscard]] static int Of(std::type_index type);

    struct Row {
        std::string label;
        int order = 0;
    };
    /// Every registered row, lowest order first (for documentation and checks).
    [[nodiscard]] static std::vector<Row> Table();
};

}  // namespace engine
