/*
 * Keeps one process-wide table of content classes, indexed by name and by type. Register fills
 * both indexes with pointers to entries the registry owns, and the lookups read them.
 */
#include "engine/content/ContentRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

ContentRegistry& ContentRegistry::Instance() {
    // Built on the first call, so even a caller running during static initialisation gets a ready
    // registry.
    static ContentRegistry registry;
    return registry;
}

ContentRegistry::ContentRegistry() {
    // Every object has its transform from the start; content can point at it but never adds one.
    ClassInfo transform;
    transform.name = "Transform";
    transform.type = typeid(Transform);
    transform.kind = ClassKind::Component;
    transform.isInstance = [](const Component& c) { return dynamic_cast<const Transform*>(&c) != nullptr; };
    Register(std::move(transform));
}

void ContentRegistry::Register(ClassInfo info) {
    // Refused before anything changes, so the first class keeps the name; the same type passes and
    // replaces its entry.
    if (auto it = m_byName.find(info.name); it != m_byName.end() && it->second->type != info.type) {
        m_conflicts.push_back("two different classes are registered as \"" + info.name + "\"");
        return;
    }
    auto owned = std::make_unique<ClassInfo>(std::move(info));
    ClassInfo* raw = owned.get();
    // A type registered as "A" and then as "B" loses "A" here, so no name leads to the old entry.
    if (auto it = m_byType.find(raw->type); it != m_byType.end()) m_byName.erase(it->second->name);
    m_byType[raw->type] = raw;
    m_byName[raw->name] = raw;
    // Replaced entries stay in this list, so pointers Find returned earlier remain valid.
    m_classes.push_back(std::move(owned));
}

const ClassInfo* ContentRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const ClassInfo* ContentRegistry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

std::string ContentRegistry::NameOf(const std::type_info& type) const {
    if (const ClassInfo* info = Find(std::type_index(type))) return info->name;
    return ReadableTypeName(type);
}

}  // namespace engine
