#pragma once

#include <string_view>
#include <type_traits>

namespace engine {

/// One named value of an enum, for content files that spell enum values by name.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

/// The names content may use for the values of enum E. Specialise it next to the enum:
///
///     template <>
///     struct engine::EnumNames<SootType> {
///         static constexpr engine::EnumName<SootType> values[] = {{SootType::None, "None"},
///                                                                 {SootType::Arrow, "Arrow"}};
///     };
///
/// Content may then give a value by name ("Arrow") or by the number of a named value (1). Enums without
/// names are given by number only.
///
/// An enum whose underlying type is unsigned is a set of flags (`enum class Phase : unsigned {None = 0,
/// Awake = 1, Start = 2}`): content may also give it as a list of names, whose values are or-ed
/// together, and by any number made of named bits (3). Enums of one value at a time keep a signed
/// underlying type (the default, or std::int32_t).
template <class E>
struct EnumNames {};

/// An enum with a names table.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

/// An enum that holds a set of flags rather than one value (see EnumNames).
template <class E>
inline constexpr bool FlagSet = false;
template <class E>
requires std::is_enum_v<E>
inline constexpr bool FlagSet<E> = std::is_unsigned_v<std::underlying_type_t<E>>;

}  // namespace engine
