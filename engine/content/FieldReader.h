#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/animation/Curve.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldKinds.h"
#include "engine/content/PersistentCall.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

/// A content error: the file, the JSON path and what is wrong, as one line. Thrown only inside the
/// loader; its public operations return the text instead.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

/// Where an object or component reference is stored once the objects of its file exist.
struct ReferenceSlot {
    /// The class a component reference needs; nullptr for a reference to an object.
    const std::type_info* componentClass = nullptr;
    /// Stores the target. `named` is the component the reference names with "component", or nullptr.
    /// Returns false when there is no target of the field's kind.
    std::function<bool(Object& object, Component* named)> assign;
};

/// Where an asset reference is stored once the asset is loaded.
struct AssetSlot {
    /// The class the field holds.
    const std::type_info* assetClass = nullptr;
    /// Stores the asset; false when it is not of the field's class.
    std::function<bool(const std::shared_ptr<Asset>& asset)> assign;
};

/// What reading fields needs from the load in progress; the content loader provides it. References
/// are queued and set once every object of the file exists, so objects may refer to later ones.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// The JSON path of the value being read grows by a member name or a list index.
    virtual void PushKey(std::string_view key) = 0;
    virtual void PushIndex(std::size_t index) = 0;
    virtual void Pop() noexcept = 0;
    /// "content/scenes/level-1.json: /objects/3: ", the prefix of a message about the current value.
    [[nodiscard]] virtual std::string Where() const = 0;
    /// Throws a ContentError naming the file and the current JSON path.
    [[noreturn]] void Fail(const std::string& message) { throw ContentError(Where() + message); }
    /// Queues `{"asset": "levels/level-1"}` (the JSON object given) for a field.
    virtual void DeferAsset(const nlohmann::json& reference, AssetSlot slot) = 0;
    /// Queues `{"object": path}` or `{"template": path}`, with an optional "component", for a field.
    virtual void DeferReference(const nlohmann::json& reference, ReferenceSlot slot) = 0;
    /// Queues the scene-wired calls of a list (a JSON array of calls).
    virtual void DeferCalls(const nlohmann::json& calls, PersistentCallList& list) = 0;
};

namespace detail {

/// The kind of a JSON value as a sentence names it ("a list", "an object", "a number", ...).
[[nodiscard]] std::string JsonKind(const nlohmann::json& node);

// Leaf readers; each fails through the context on a wrong kind or an out-of-range number.
[[nodiscard]] bool IsNull(const nlohmann::json& node) noexcept;
void ReadLeaf(ReadContext& context, const nlohmann::json& node, bool& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, int& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, unsigned& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, float& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, double& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, std::string& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, Color& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, Vector2& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, Vector3& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, Quaternion& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, Curve& out);
void ReadLeaf(ReadContext& context, const nlohmann::json& node, PersistentCallList& out);

template <class T>
concept Leaf = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, unsigned> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Color> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Curve> || std::is_same_v<T, PersistentCallList>;

/// One name of an enum, widened.
struct EnumEntry {
    std::int64_t value = 0;
    std::string_view name;
};
/// An enum value by name, or by number in [min, max] that is one of the named values; a set of flags
/// (`flags`) also as a list of names, and by any number that or-s named bits together.
[[nodiscard]] std::int64_t ReadEnum(ReadContext& context, const nlohmann::json& node,
                                    std::string_view enumName, const std::vector<EnumEntry>& names,
                                    std::int64_t min, std::int64_t max, bool flags);

/// Fails unless `node` is an array; returns its length.
[[nodiscard]] std::size_t ArraySize(ReadContext& context, const nlohmann::json& node);
[[nodiscard]] const nlohmann::json& ArrayAt(const nlohmann::json& node, std::size_t index);
/// The registered plain class named by the "type" of a polymorphic object; fails unless it implements
/// `face` (`implements` answers that).
[[nodiscard]] const ClassInfo& ReadPolymorphicType(ReadContext& context, const nlohmann::json& node,
                                                   const std::type_info& face,
                                                   bool (*implements)(const ClassInfo&));

template <class T>
void ReadValue(ReadContext& context, const nlohmann::json& node, T& field);

/// Pops the JSON path on the way out, also when a read fails.
class PathGuard {
public:
    PathGuard(ReadContext& context, std::string_view key) : m_context(context) { m_context.PushKey(key); }
    PathGuard(ReadContext& context, std::size_t index) : m_context(context) { m_context.PushIndex(index); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;
    ~PathGuard() { m_context.Pop(); }

private:
    ReadContext& m_context;
};

}  // namespace detail

/// The visitor that loads a class's fields from one JSON object: `Reflect(reader)` reads every listed
/// field that the object has (missing ones keep their in-class defaults); Finish then fails on any
/// member no field took.
class FieldReader {
public:
    /// Reads the members of `object` (which must be a JSON object); `owner` names the class in errors and
    /// `reserved` lists members the caller reads itself ("type", "enabled").
    FieldReader(ReadContext& context, const nlohmann::json& object, std::string owner,
                std::initializer_list<std::string_view> reserved = {});

    /// Reads the member `name` into `field` when the object has it; otherwise the field keeps its value.
    template <class T>
    void operator()(std::string_view name, T& field) {
        if (const nlohmann::json* member = Take(name)) {
            detail::PathGuard guard(m_context, name);
            detail::ReadValue(m_context, *member, field);
        }
    }
    /// Methods are not read from content.
    template <class M>
    void Method(std::string_view /*name*/, M /*method*/) noexcept {}

    /// Fails on the first member of the object that no field took.
    void Finish();

private:
    const nlohmann::json* Take(std::string_view name);

    ReadContext& m_context;
    const nlohmann::json& m_object;
    std::string m_owner;
    std::vector<std::string_view> m_taken;
};

namespace detail {

template <class E>
void ReadEnumValue(ReadContext& context, const nlohmann::json& node, E& field) {
    using U = std::underlying_type_t<E>;
    static_assert(sizeof(U) <= sizeof(std::int32_t), "enums of content are at most 32 bits wide");
    std::vector<EnumEntry> names;
    if constexpr (NamedEnum<E>)
        for (const auto& entry : EnumNames<E>::values)
            names.push_back({static_cast<std::int64_t>(static_cast<U>(entry.value)), entry.name});
    field = static_cast<E>(
        static_cast<U>(ReadEnum(context, node, ContentRegistry::Instance().NameOf(typeid(E)), names,
                                std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), FlagSet<E>)));
}

template <class I>
void ReadPolymorphic(ReadContext& context, const nlohmann::json& node, std::unique_ptr<I>& field) {
    static_assert(std::is_polymorphic_v<I>, "a std::unique_ptr field holds a polymorphic interface");
    if (IsNull(node)) {
        field.reset();
        return;
    }
    const ClassInfo& info =
        ReadPolymorphicType(context, node, typeid(I), [](const ClassInfo& c) { return c.Implements<I>(); });
    std::unique_ptr<I> made = info.Make<I>();
    FieldReader reader(context, node, info.name, {"type"});
    info.read(dynamic_cast<void*>(made.get()), reader);
    reader.Finish();
    field = std::move(made);
}

template <class T>
void ReadValue(ReadContext& context, const nlohmann::json& node, T& field) {
    if constexpr (Leaf<T>) {
        ReadLeaf(context, node, field);
    } else if constexpr (std::is_enum_v<T>) {
        ReadEnumValue(context, node, field);
    } else if constexpr (IsOptional<T>::value) {
        if (IsNull(node)) {
            field.reset();
        } else {
            field.emplace();
            ReadValue(context, node, *field);
        }
    } else if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        const std::size_t size = ArraySize(context, node);
        field.clear();
        field.resize(size);  // sized once: queued references keep pointing at the elements
        for (std::size_t i = 0; i < size; ++i) {
            PathGuard guard(context, i);
            if constexpr (std::is_same_v<Element, bool>) {
                bool value = false;
                ReadLeaf(context, ArrayAt(node, i), value);
                field[i] = value;
            } else {
                ReadValue(context, ArrayAt(node, i), field[i]);
            }
        }
    } else if constexpr (IsStdArray<T>::value) {
        if (ArraySize(context, node) != field.size())
            context.Fail("expected a list of " + std::to_string(field.size()) + " values");
        for (std::size_t i = 0; i < field.size(); ++i) {
            PathGuard guard(context, i);
            ReadValue(context, ArrayAt(node, i), field[i]);
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        using A = typename T::element_type;
        static_assert(std::is_base_of_v<Asset, A>, "a std::shared_ptr field refers to a data asset");
        if (IsNull(node)) {
            field.reset();
            return;
        }
        context.DeferAsset(node, AssetSlot{&typeid(A), [&field](const std::shared_ptr<Asset>& asset) {
                                               auto typed = std::dynamic_pointer_cast<A>(asset);
                                               if (!typed) return false;
                                               field = std::move(typed);
                                               return true;
                                           }});
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (IsNull(node)) {
            field = T();
            return;
        }
        if constexpr (std::is_same_v<Target, Object>) {
            context.DeferReference(node, ReferenceSlot{nullptr, [&field](Object& object, Component*) {
                                                           field = Ref<Object>(&object);
                                                           return true;
                                                       }});
        } else {
            static_assert(std::is_base_of_v<Component, Target>,
                          "a Ref field refers to an object or a component");
            context.DeferReference(
                node, ReferenceSlot{&typeid(Target), [&field](Object& object, Component* named) {
                                        Target* target = named != nullptr ? dynamic_cast<Target*>(named)
                                                                          : object.GetComponent<Target>();
                                        if (target == nullptr) return false;
                                        field = Ref<Target>(target);
                                        return true;
                                    }});
        }
    } else if constexpr (IsUniquePtr<T>::value) {
        ReadPolymorphic(context, node, field);
    } else if constexpr (Reflectable<T>) {
        static_assert(!std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T>,
                      "components and assets are referred to, not held by value");
        FieldReader reader(context, node, ContentRegistry::Instance().NameOf(typeid(T)));
        field.Reflect(reader);
        reader.Finish();
    } else {
        static_assert(kUnsupportedField<T>, "this field kind cannot be loaded from content");
    }
}

}  // namespace detail

}  // namespace engine
