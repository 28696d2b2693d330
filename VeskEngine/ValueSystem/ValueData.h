#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace VeskValueSystem {

/// A value definition: the key under which a value store keeps one shared value of the game. Keys are
/// told apart by identity (two assets are two keys, whatever their names); the asset's name is part of
/// the preference key when the value is persisted. A definition holds no value itself.
class ValueData : public engine::Asset {
public:
    ~ValueData() override = 0;

    template <class V>
    void Reflect(V& v) {
        v("saveInPrefs", saveInPrefs);
    }

    /// The store persists this value in the preference store and loads it back when it builds its values.
    bool saveInPrefs = false;
};

/// A whole number (32-bit signed); persisted as an integer entry.
class IntegerValueData final : public ValueData {
public:
    template <class V>
    void Reflect(V& v) {
        ValueData::Reflect(v);
    }
};

/// A 32-bit float; persisted as a float entry.
class FloatValueData final : public ValueData {
public:
    template <class V>
    void Reflect(V& v) {
        ValueData::Reflect(v);
    }
};

/// A boolean; persisted as an integer entry, 1 for true and 0 for false.
class BooleanValueData final : public ValueData {
public:
    template <class V>
    void Reflect(V& v) {
        ValueData::Reflect(v);
    }
};

/// A text; persisted as a text entry.
class StringValueData final : public ValueData {
public:
    template <class V>
    void Reflect(V& v) {
        ValueData::Reflect(v);
    }
};

/// A text meant to be one of the names in `Values`; persisted as a text entry holding the name.
class EnumValueData final : public ValueData {
public:
    template <class V>
    void Reflect(V& v) {
        ValueData::Reflect(v);
        v("Values", Values);
    }

    /// The allowed names, in order (a name may be absent).
    std::vector<std::optional<std::string>> Values;
};

/// A boolean as its initial record sets it up, later replaced by a clock time as text; never persisted.
class TimeValueData final : public ValueData {
public:
    template <class V>
    void Reflect(V& v) {
        ValueData::Reflect(v);
    }
};

/// Whether a definition is of kind D; an absent one is of no kind.
template <class D>
[[nodiscard]] bool IsKind(const ValueData* data) noexcept {
    return dynamic_cast<const D*>(data) != nullptr;
}
template <class D>
[[nodiscard]] bool IsKind(const ValueData& data) noexcept {
    return IsKind<D>(&data);
}
template <class D>
[[nodiscard]] bool IsKind(const std::shared_ptr<ValueData>& data) noexcept {
    return IsKind<D>(data.get());
}

}  // namespace VeskValueSystem
