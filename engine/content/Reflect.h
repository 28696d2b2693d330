#pragma once

// Reflection: one description per class, used to load it from content, to copy it when a template is
// instantiated, and to find the methods scene-wired calls may name.
//
// A class lists its editor fields once, in a member template:
//
//     class SpawnManager : public engine::Component {
//     public:
//         template <class V>
//         void Reflect(V& v) {
//             v("spawnEverySec", spawnEverySec);
//             v("_levelData", _levelData);     // std::shared_ptr<LevelData>: an asset reference
//             v("lanes", lanes);               // std::vector<engine::Ref<LaneScript>>
//             v.Method("TriggerSpawnStart", &SpawnManager::TriggerSpawnStart);
//         }
//         float spawnEverySec = 3.0f;
//         ...
//     };
//
// and registers in its .cpp (the .cpp must end up in the program: a class only content names lives in a
// file that something else in the program also uses):
//
//     GW_REGISTER_COMPONENT(SpawnManager);                       // components
//     GW_REGISTER_ASSET(LevelData);                              // data assets (derive from engine::Asset)
//     GW_REGISTER_POLYMORPHIC(ActivateEvent, IEvent, IBoolEvent); // objects held by std::unique_ptr<I>
//
// A derived class calls its base first (`Base::Reflect(v);`). Plain records held by value (a struct
// with its own Reflect) need no registration. The name content uses is the class name without
// namespaces. "type" and "enabled" are keys of the file format and cannot be field names of components;
// "type" and "name" likewise for assets and "type" for polymorphic objects.
//
// Field kinds: bool, int, unsigned (layer masks), float, double, std::string, std::optional<T> (null is
// absent: absent text stays distinct from empty text), enums (see EnumNames.h), engine::Color, Vector2,
// Vector3, Quaternion (z degrees), engine::Curve, std::vector<T>, std::array<T, N>, plain records,
// std::shared_ptr<A> asset references, engine::Ref<Object> and engine::Ref<C> references,
// std::unique_ptr<I> polymorphic slots (null is an empty slot and stays one), and
// engine::PersistentCallList. See engine/content/ContentLoader.h for the JSON of each kind.
//
// Methods a scene-wired call may name take nothing or one bool, int, float, std::string,
// std::shared_ptr<A>, Object*/Object&/Ref<Object>, or C*/C&/Ref<C> for a component class C.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/content/ContentRegistry.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldCopy.h"
#include "engine/content/FieldReader.h"
#include "engine/content/PersistentCall.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace detail {

/// "battle::SpawnManager" → "SpawnManager".
[[nodiscard]] std::string ContentClassName(std::string_view spelled);

template <class T>
void FillCommon(ClassInfo& info, std::string_view spelled, ClassKind kind) {
    info.name = ContentClassName(spelled);
    info.type = typeid(T);
    info.kind = kind;
    info.read = [](void* self, FieldReader& reader) { static_cast<T*>(self)->Reflect(reader); };
    info.copy = [](const void* from, void* to, const CopyContext* context) {
        CopyFields(*static_cast<const T*>(from), *static_cast<T*>(to), context);
    };
    info.release = [](void* self) {
        AssetReleaser releaser;
        static_cast<T*>(self)->Reflect(releaser);
    };
    info.methods = [](void* self, MethodCollector& collector) { static_cast<T*>(self)->Reflect(collector); };
}

template <class T, class I>
void AddMaker(ClassInfo& info) {
    static_assert(std::is_base_of_v<I, T>, "a polymorphic class must derive from every interface it lists");
    static_assert(std::has_virtual_destructor_v<I>,
                  "an interface held by std::unique_ptr needs a virtual destructor");
    std::unique_ptr<I> (*maker)() = [] { return std::unique_ptr<I>(std::make_unique<T>()); };
    info.makers.emplace_back(typeid(I), maker);
}

}  // namespace detail

/// Registers a component class with the content loader and with engine::TypeRegistry (for Instantiate).
/// Abstract classes register too, so content can name them in "component" of a reference.
template <class T>
bool RegisterComponent(std::string_view spelled) {
    static_assert(std::is_base_of_v<Component, T>, "GW_REGISTER_COMPONENT is for components");
    static_assert(Reflectable<T>, "a registered class needs template <class V> void Reflect(V&)");
    ClassInfo info;
    detail::FillCommon<T>(info, spelled, ClassKind::Component);
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (!std::is_abstract_v<T>) {
        info.createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        TypeRegistry::Entry entry;
        entry.name = info.name;
        entry.type = typeid(T);
        entry.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        entry.copy = [](const Component& from, Component& to, const CopyContext& context) {
            CopyFields(dynamic_cast<const T&>(from), dynamic_cast<T&>(to), &context);
        };
        TypeRegistry::Instance().Register(std::move(entry));
    }
    ContentRegistry::Instance().Register(std::move(info));
    return true;
}

/// Registers a data asset class (derived from engine::Asset).
template <class T>
bool RegisterAsset(std::string_view spelled) {
    static_assert(std::is_base_of_v<Asset, T>, "GW_REGISTER_ASSET is for classes derived from engine::Asset");
    static_assert(Reflectable<T>, "a registered class needs template <class V> void Reflect(V&)");
    ClassInfo info;
    detail::FillCommon<T>(info, spelled, ClassKind::Asset);
    if constexpr (!std::is_abstract_v<T>)
        info.createAsset = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
    ContentRegistry::Instance().Register(std::move(info));
    return true;
}

/// Registers a plain polymorphic class under each interface it implements; a std::unique_ptr<I> slot
/// accepts it only when I is one of them.
template <class T, class... Interfaces>
bool RegisterPolymorphic(std::string_view spelled) {
    static_assert(sizeof...(Interfaces) > 0,
                  "GW_REGISTER_POLYMORPHIC lists the interfaces the class implements");
    static_assert(!std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T>,
                  "components and assets have their own registration");
    static_assert(Reflectable<T>, "a registered class needs template <class V> void Reflect(V&)");
    ClassInfo info;
    detail::FillCommon<T>(info, spelled, ClassKind::Plain);
    (detail::AddMaker<T, Interfaces>(info), ...);
    ContentRegistry::Instance().Register(std::move(info));
    return true;
}

}  // namespace engine

#define GW_CONTENT_CONCAT_INNER(a, b) a##b
#define GW_CONTENT_CONCAT(a, b) GW_CONTENT_CONCAT_INNER(a, b)

/// Registers a component class; write it once, at namespace scope of the class's .cpp.
#define GW_REGISTER_COMPONENT(T)                                                                  \
    [[maybe_unused]] static const bool GW_CONTENT_CONCAT(gwRegisteredContentClass, __COUNTER__) = \
        ::engine::RegisterComponent<T>(#T)

/// Registers a data asset class; write it once, at namespace scope of the class's .cpp.
#define GW_REGISTER_ASSET(T)                                                                      \
    [[maybe_unused]] static const bool GW_CONTENT_CONCAT(gwRegisteredContentClass, __COUNTER__) = \
        ::engine::RegisterAsset<T>(#T)

/// Registers a plain polymorphic class with the interfaces it implements:
/// GW_REGISTER_POLYMORPHIC(ActivateEvent, IEvent, IBoolEvent).
#define GW_REGISTER_POLYMORPHIC(T, ...)                                                           \
    [[maybe_unused]] static const bool GW_CONTENT_CONCAT(gwRegisteredContentClass, __COUNTER__) = \
        ::engine::RegisterPolymorphic<T, __VA_ARGS__>(#T)
