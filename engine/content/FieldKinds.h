#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Asset;
class Component;
class Object;

namespace detail {

/// A visitor that does nothing; only used to ask whether a type has a Reflect function.
struct ReflectProbe {
    template <class T>
    void operator()(std::string_view, T&) noexcept {}
    template <class M>
    void Method(std::string_view, M) noexcept {}
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
/// A list class of the game's own that reads and copies like a vector (it declares `ContentListTag`).
template <class T>
requires requires {
    typename T::ContentListTag;
}
struct IsVector<T> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class>
inline constexpr bool kUnsupportedField = false;

}  // namespace detail

/// A plain record or registered class that lists its fields with `template <class V> void Reflect(V& v)`.
template <class T>
concept Reflectable = requires(T& t, detail::ReflectProbe& probe) {
    t.Reflect(probe);
};

}  // namespace engine
