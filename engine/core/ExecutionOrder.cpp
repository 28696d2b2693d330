/*
 * Keeps one shared table from exact class to execution order, with a readable label beside each
 * order. Set fills both maps, Of looks up a component's runtime class, and Table turns the entries
 * into a sorted list.
 */
#include "engine/core/ExecutionOrder.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

struct Table {
    std::unordered_map<std::type_index, int> orders;
    std::unordered_map<std::type_index, std::string> labels;
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

void ExecutionOrder::Set(const std::type_info& type, int order) {
    GetTable().orders[std::type_index(type)] = order;
    GetTable().labels[std::type_index(type)] = ReadableTypeName(type);
}

int ExecutionOrder::Of(std::type_index type) {
    const auto& orders = GetTable().orders;
    auto it = orders.find(type);
    return it == orders.end() ? 0 : it->second;
}

int ExecutionOrder::Of(const Component& component) {
    // Uses the runtime class, so a subclass of a registered class gets 0 unless it is set itself.
    return Of(std::type_index(typeid(component)));
}

std::vector<ExecutionOrder::Row> ExecutionOrder::Table() {
    std::vector<Row> rows;
    for (const auto& [type, order] : GetTable().orders) {
        const auto* entry = TypeRegistry::Instance().Find(type);
        rows.push_back(Row{entry != nullptr ? entry->name : GetTable().labels[type], order});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // Hash map iteration has no fixed order, so ties are settled by label.
        return a.order != b.order ? a.order < b.order : a.label < b.label;
    });
    return rows;
}

}  // namespace engine
