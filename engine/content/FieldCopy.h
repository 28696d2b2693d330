#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/ContentRegistry.h"
#include "engine/content/FieldKinds.h"
#include "engine/content/PersistentCall.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

template <class T>
void CopyFields(const T& from, T& to, const CopyContext* context);

namespace detail {

/// Records the address of each field of the source object, in the order Reflect lists them.
class FieldCollector {
public:
    struct Field {
        const void* address;
        const std::type_info* type;
    };
    template <class T>
    void operator()(std::string_view /*name*/, T& field) {
        m_fields.push_back({&field, &typeid(T)});
    }
    template <class M>
    void Method(std::string_view /*name*/, M /*method*/) noexcept {}

    [[nodiscard]] const std::vector<Field>& Fields() const noexcept { return m_fields; }

private:
    std::vector<Field> m_fields;
};

template <class T>
void CopyValue(const T& from, T& to, const CopyContext* context);

/// Walks the destination's fields in the same order and copies each from its source twin.
class FieldCopier {
public:
    FieldCopier(const FieldCollector& source, const CopyContext* context)
        : m_source(source), m_context(context) {}

    template <class T>
    void operator()(std::string_view name, T& field) {
        const auto& fields = m_source.Fields();
        if (m_next >= fields.size() || *fields[m_next].type != typeid(T))
            throw std::logic_error("Reflect listed different fields for two objects of one class (at \"" +
                                   std::string(name) + "\")");
        CopyValue(*static_cast<const T*>(fields[m_next++].address), field, m_context);
    }
    template <class M>
    void Method(std::string_view /*name*/, M /*method*/) noexcept {}

private:
    const FieldCollector& m_source;
    const CopyContext* m_context;
    std::size_t m_next = 0;
};

/// Kinds that are copied by plain assignment (they hold no references to remap or objects to clone).
template <class T>
constexpr bool AssignedWhole() {
    if constexpr (IsVector<T>::value || IsOptional<T>::value || IsStdArray<T>::value)
        return AssignedWhole<typename T::value_type>();
    else
        return !IsRef<T>::value && !IsUniquePtr<T>::value && !Reflectable<T> &&
               !std::is_same_v<T, PersistentCallList>;
}

template <class T>
void CopyValue(const T& from, T& to, const CopyContext* context) {
    if constexpr (AssignedWhole<T>()) {
        to = from;  // values, enums, curves, and asset references (shared, never copied)
    } else if constexpr (IsVector<T>::value) {
        to.clear();
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) CopyValue(from[i], to[i], context);
    } else if constexpr (IsStdArray<T>::value) {
        for (std::size_t i = 0; i < from.size(); ++i) CopyValue(from[i], to[i], context);
    } else if constexpr (IsOptional<T>::value) {
        if (!from) {
            to.reset();
        } else {
            to.emplace();
            CopyValue(*from, *to, context);
        }
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        to = from;
        if (context == nullptr) return;
        if constexpr (std::is_same_v<Target, Object>) {
            if (Object* mapped = context->Remap(from.Get())) to = Ref<Object>(mapped);
        } else {
            if (Component* mapped = context->Remap(static_cast<const Component*>(from.Get())))
                to = Ref<Target>(dynamic_cast<Target*>(mapped));
        }
    } else if constexpr (IsUniquePtr<T>::value) {
        using I = typename T::element_type;
        if (!from) {
            to.reset();
            return;
        }
        const I& original = *from;
        const ClassInfo* info = ContentRegistry::Instance().Find(typeid(original));
        std::unique_ptr<I> made = info != nullptr ? info->Make<I>() : nullptr;
        if (!made) {
            Log::Error("copy: " + ReadableTypeName(typeid(original)) + " is not registered as a " +
                       ReadableTypeName(typeid(I)) + ", so its slot stays empty in the copy");
            to.reset();
            return;
        }
        info->copy(dynamic_cast<const void*>(&original), dynamic_cast<void*>(made.get()), context);
        to = std::move(made);
    } else if constexpr (std::is_same_v<T, PersistentCallList>) {
        to = context != nullptr ? from.Remapped(*context) : from;
    } else {
        CopyFields(from, to, context);
    }
}

/// Clears every asset reference in the fields it visits.
class AssetReleaser {
public:
    template <class T>
    void operator()(std::string_view /*name*/, T& field) {
        Release(field);
    }
    template <class M>
    void Method(std::string_view /*name*/, M /*method*/) noexcept {}

    template <class T>
    void Release(T& value) {
        if constexpr (IsSharedPtr<T>::value) {
            value.reset();
        } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
            if constexpr (!std::is_same_v<typename T::value_type, bool>)
                for (auto& element : value) Release(element);
        } else if constexpr (IsOptional<T>::value) {
            if (value) Release(*value);
        } else if constexpr (IsUniquePtr<T>::value) {
            if (!value) return;
            auto& held = *value;
            if (const ClassInfo* info = ContentRegistry::Instance().Find(typeid(held));
                info != nullptr && info->release)
                info->release(dynamic_cast<void*>(&held));
        } else if constexpr (Reflectable<T> && !std::is_base_of_v<Component, T>) {
            value.Reflect(*this);
        }
    }
};

}  // namespace detail

/// Copies every reflected field of `from` into `to`: values are copied, lists element by element,
/// polymorphic objects cloned through the registry, asset references shared, and object and component
/// references remapped through `context` when they point into the copied tree (kept otherwise).
template <class T>
void CopyFields(const T& from, T& to, const CopyContext* context) {
    detail::FieldCollector source;
    const_cast<T&>(from).Reflect(source);  // the collector only takes addresses
    detail::FieldCopier copier(source, context);
    to.Reflect(copier);
}

}  // namespace engine
