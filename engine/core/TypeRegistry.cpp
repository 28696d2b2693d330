/*
 * Owns the component entries and indexes them by type and by name. Both maps hold plain pointers
 * into m_entries, which only grows, so an entry handed out by Find outlives its replacement.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Register(Entry entry) {
    auto owned = std::make_unique<Entry>(std::move(entry));
    Entry* raw = owned.get();
    // The old name goes first, so a class registered as "A" and then as "B" is no longer found
    // under "A".
    if (auto it = m_byType.find(raw->type); it != m_byType.end()) m_byName.erase(it->second->name);
    m_byType[raw->type] = raw;
    m_byName[raw->name] = raw;
    m_entries.push_back(std::move(owned));
}

const TypeRegistry::Entry* TypeRegistry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
    std::free(demangled);
    // Drop namespaces (but keep template arguments whole).
    const auto angle = name.find('<');
    // The search starts at the angle bracket: "engine::Foo<engine::Bar>" becomes
    // "Foo<engine::Bar>", where a search from the end would leave "Bar>".
    const auto cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (cut != std::string::npos) name = name.substr(cut + 2);
    return name;
}

}  // namespace engine
