#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeskEngine/ValueSystem/ValueData.h"

namespace VeskValueSystem {

/// An initial-value record of a value store: the definition it sets up (`Index`) and its starting value.
/// Records are owned by the store that lists them.
class BaseValue {
public:
    virtual ~BaseValue() = 0;

    template <class V>
    void Reflect(V& /*v*/) {}
};

/// A record of one kind: the definition it sets up and the starting value of that kind.
template <class Definition, class Held>
class TypedValue : public BaseValue {
public:
    template <class V>
    void Reflect(V& v) {
        BaseValue::Reflect(v);
        v("Index", Index);
        v("Value", Value);
    }

    std::shared_ptr<Definition> Index;
    Held Value{};
};

/// The starting whole number of an integer definition.
class IntegerValue final : public TypedValue<IntegerValueData, std::int32_t> {};
/// The starting float of a float definition.
class FloatValue final : public TypedValue<FloatValueData, float> {};
/// The starting boolean of a boolean definition.
class BooleanValue final : public TypedValue<BooleanValueData, bool> {};
/// The starting text of a text definition (absent by default).
class StringValue final : public TypedValue<StringValueData, std::optional<std::string>> {};
/// The starting boolean of a time definition; never loaded from the preference store.
class TimeValue final : public TypedValue<TimeValueData, bool> {};

/// The starting name of an enum definition (absent by default; nothing checks it is one of the names).
class EnumValue final : public TypedValue<EnumValueData, std::optional<std::string>> {
public:
    /// The names of the record's definition (for choosing `Value`); empty without a definition.
    [[nodiscard]] std::vector<std::optional<std::string>> GetEnumValues() const {
        return Index ? Index->Values : std::vector<std::optional<std::string>>{};
    }
};

}  // namespace VeskValueSystem
