#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class Component;

/// Maps the objects and components of a template to their copies while a copy is made.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    /// The copy of `original` when it lies inside the copied tree, else nullptr.
    [[nodiscard]] virtual Object* Remap(const Object* original) const = 0;
    /// The copy of `original` when it lies inside the copied tree, else nullptr.
    [[nodiscard]] virtual Component* Remap(const Component* original) const = 0;
};

/// Component classes known by name: how to make one and how to copy its fields.
/// The content module registers every class it can load here as well.
class TypeRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        std::function<std::unique_ptr<Component>()> create;
        /// Copies the fields of `from` into `to` (same class), remapping references inside the copied tree.
        std::function<void(const Component& from, Component& to, const CopyContext& context)> copy;
    };

    [[nodiscard]] static TypeRegistry& Instance();

    /// Registers a class; a second registration of the same class replaces the first.
    void Register(Entry entry);
    [[nodiscard]] const Entry* Find(std::type_index type) const;
    [[nodiscard]] const Entry* Find(std::string_view name) const;

private:
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<std::type_index, Entry*> m_byType;
    std::unordered_map<std::string, Entry*> m_byName;
};

/// The class name of a type without namespaces, for types that were never registered.
[[nodiscard]] std::string ReadableTypeName(const std::type_info& type);

}  // namespace engine
