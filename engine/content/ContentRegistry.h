#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

class Asset;
class Component;
class FieldReader;
class MethodCollector;

/// What a content class is: a component on a scene object, a data asset file, or a plain
/// polymorphic object held in `std::unique_ptr` slots (event and condition objects).
enum class ClassKind { Component, Asset, Plain };

/// How content makes, reads, copies and calls into one registered class. The functions take the
/// object's most-derived address (`dynamic_cast<void*>`), so they work whatever base it is held by.
struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    ClassKind kind = ClassKind::Plain;

    /// Components: a new instance; nullptr for classes content cannot add (abstract ones, Transform).
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    /// Components: whether `c` is of this class or derives from it.
    bool (*isInstance)(const Component& c) = nullptr;
    /// Assets: a new instance; nullptr for abstract ones.
    std::shared_ptr<Asset> (*createAsset)() = nullptr;

    /// Reads the fields from content.
    void (*read)(void* self, FieldReader& reader) = nullptr;
    /// Copies the fields of `from` into `to` (both of this class); references into a copied tree are
    /// remapped through `context` when it is given.
    void (*copy)(const void* from, void* to, const CopyContext* context) = nullptr;
    /// Drops every asset reference the fields hold (breaks reference cycles between assets).
    void (*release)(void* self) = nullptr;
    /// Lists the methods exposed to scene-wired calls.
    void (*methods)(void* self, MethodCollector& collector) = nullptr;

    /// Plain classes: one maker per interface the class is registered under, each a
    /// `std::unique_ptr<I> (*)()`.
    std::vector<std::pair<std::type_index, std::any>> makers;

    /// A new instance held by interface I, or nullptr when the class was not registered as an I.
    template <class I>
    [[nodiscard]] std::unique_ptr<I> Make() const {
        for (const auto& [face, maker] : makers)
            if (face == typeid(I)) return std::any_cast<std::unique_ptr<I> (*)()>(maker)();
        return nullptr;
    }
    /// Whether the class was registered as implementing I.
    template <class I>
    [[nodiscard]] bool Implements() const noexcept {
        for (const auto& entry : makers)
            if (entry.first == typeid(I)) return true;
        return false;
    }
};

/// Every class content can name, by its name and by its type. Classes register themselves with the
/// macros of engine/content/Reflect.h; component classes are also entered in engine::TypeRegistry.
class ContentRegistry {
public:
    [[nodiscard]] static ContentRegistry& Instance();

    /// Adds a class; registering the same class again replaces it. A different class under a name
    /// already taken is kept out and reported by Conflicts().
    void Register(ClassInfo info);
    [[nodiscard]] const ClassInfo* Find(std::string_view name) const;
    [[nodiscard]] const ClassInfo* Find(std::type_index type) const;
    /// One line per name that two different classes tried to register.
    [[nodiscard]] const std::vector<std::string>& Conflicts() const noexcept { return m_conflicts; }

    /// The name content uses for a class: its registered name, else its C++ name without namespaces.
    [[nodiscard]] std::string NameOf(const std::type_info& type) const;

private:
    ContentRegistry();

    std::vector<std::unique_ptr<ClassInfo>> m_classes;
    std::unordered_map<std::string, ClassInfo*> m_byName;
    std::unordered_map<std::type_index, ClassInfo*> m_byType;
    std::vector<std::string> m_conflicts;
};

}  // namespace engine
