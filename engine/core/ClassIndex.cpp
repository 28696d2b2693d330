#include "engine/core/ClassIndex.h"

#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {
namespace {

struct Classes {
    // Keyed by the address of the type's record: one per class in a program linked from one set of
    // objects. A second record of a class (a copy in another shared object) is matched by name once.
    std::unordered_map<const std::type_info*, int> byRecord;
    std::vector<const std::type_info*> records;
};

Classes& State() {
    static Classes state;
    return state;
}

}  // namespace

int ClassIndex::IdOf(const std::type_info& type) {
    Classes& s = State();
    if (auto it = s.byRecord.find(&type); it != s.byRecord.end()) return it->second;
    int id = -1;
    for (std::size_t i = 0; i < s.records.size() && id < 0; ++i)
        if (*s.records[i] == type) id = static_cast<int>(i);
    if (id < 0) {
        id = static_cast<int>(s.records.size());
        s.records.push_back(&type);
    }
    s.byRecord.emplace(&type, id);
    return id;
}

int ClassIndex::Count() noexcept {
    return static_cast<int>(State().records.size());
}

int ClassIndex::AddQuery(Test test) {
    std::vector<Query>& queries = Queries();
    queries.push_back(Query{test, {}});
    return static_cast<int>(queries.size()) - 1;
}

bool ClassIndex::Decide(int query, const Component& component, int classId) {
    Query& q = Queries()[static_cast<std::size_t>(query)];
    const bool yes = q.test(component);
    if (classId >= 0) {
        const auto slot = static_cast<std::size_t>(classId);
        if (slot >= q.verdicts.size()) q.verdicts.resize(slot + 1, -1);
        q.verdicts[slot] = yes ? 1 : 0;
    }
    return yes;
}

}  // namespace engine
