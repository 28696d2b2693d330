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
/// Content may then give a value by name ("Arrow"), by number (1), or as a list of names whose values
/// are or-ed together (flag sets). Enums without names are given by number only.
template <class E>
struct EnumNames {};

/// An enum with a names table.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

}  // namespace engine
