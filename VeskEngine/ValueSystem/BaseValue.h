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

/// The starting whole number of an integer definition.
class IntegerValue final : public BaseValue {
public:
    template <class V>
    void Reflect(V& v) {
        BaseValue::Reflect(v);
        v("Index", Index);
        v("Value", Value);
    }

    std::shared_ptr<IntegerValueData> Index;
    std::int32_t Value = 0;
};

/// The starting float of a float definition.
class FloatValue final : public BaseValue {
public:
    template <class V>
    void Reflect(V& v) {
        BaseValue::Reflect(v);
        v("Index", Index);
        v("Value", Value);
    }

    std::shared_ptr<FloatValueData> Index;
    float Value = 0.0f;
};

/// The starting boolean of a boolean definition.
class BooleanValue final : public BaseValue {
public:
    template <class V>
    void Reflect(V& v) {
        BaseValue::Reflect(v);
        v("Index", Index);
        v("Value", Value);
    }

    std::shared_ptr<BooleanValueData> Index;
    bool Value = false;
};

/// The starting text of a text definition (absent by default).
class StringValue final : public BaseValue {
public:
    template <class V>
    void Reflect(V& v) {
        BaseValue::Reflect(v);
        v("Index", Index);
        v("Value", Value);
    }

    std::shared_ptr<StringValueData> Index;
    std::optional<std::string> Value;
};

/// The starting name of an enum definition (absent by default; nothing checks it is one of the names).
class EnumValue final : public BaseValue {
public:
    template <class V>
    void Reflect(V& v) {
        BaseValue::Reflect(v);
        v("Index", Index);
        v("Value", Value);
    }

    /// The names of the record's definition (for choosing `Value`); empty without a definition.
    [[nodiscard]] std::vector<std::optional<std::string>> GetEnumValues() const {
        return Index ? Index->Values : std::vector<std::optional<std::string>>{};
    }

    std::shared_ptr<EnumValueData> Index;
    std::optional<std::string> Value;
};

/// The starting boolean of a time definition; never loaded from the preference store.
class TimeValue final : public BaseValue {
public:
    template <class V>
    void Reflect(V& v) {
        BaseValue::Reflect(v);
        v("Index", Index);
        v("Value", Value);
    }

    std::shared_ptr<TimeValueData> Index;
    bool Value = false;
};

}  // namespace VeskValueSystem
