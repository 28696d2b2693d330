#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VeskEngine/ValueSystem/StoredValue.h"
#include "VeskEngine/ValueSystem/ValueEvent.h"
#include "engine/content/EnumNames.h"

namespace VeskValueSystem {

class GenericValues;

/// What a time value is set to: the clock time now, or (not offered yet) the time gone by.
enum class TimeType { CurrentTime = 0, ElapsedTime = 1 };

/// Sets one value to the configured value of its kind. Lists use SetGlobalSettings; this event itself
/// fails when a list runs it.
class SetValueEvent : public ValueEvent {
public:
    template <class V>
    void Reflect(V& v) {
        ValueEvent::Reflect(v);
        v("IntValue", IntValue);
        v("FloatValue", FloatValue);
        v("StringValue", StringValue);
        v("BoolValue", BoolValue);
        v("EnumValue", EnumValue);
        v("TimeValue", TimeValue);
    }

    std::int32_t IntValue = 0;
    float FloatValue = 0.0f;
    std::optional<std::string> StringValue;
    bool BoolValue = false;
    /// One of the names of an enum `Index`.
    std::optional<std::string> EnumValue;
    TimeType TimeValue = TimeType::CurrentTime;

    /// Writes the configured value of `Index`'s kind into `values`, announced. Texts and enum names go
    /// in as this event's own text instance, so a store that ignores unchanged values skips a second run
    /// when nothing else set the key in between. A time value gets the local clock time as "hh:mm" on
    /// the 12-hour clock (01 to 12, no morning or afternoon mark) with CurrentTime, nothing with
    /// ElapsedTime. Without `Index` nothing happens.
    void SetValue(GenericValues& values);

    /// The names of an enum `Index` for the editor's choice of EnumValue; empty for any other kind.
    [[nodiscard]] std::vector<std::optional<std::string>> EnumDropdown() const;

    /// Not meant for lists: fails with a not-implemented error (use SetGlobalSettings).
    void Execute(engine::Transform* emitter) override;

    /// The "hh:mm" text for a time of day: 14:05 is "02:05", 00:30 is "12:30".
    [[nodiscard]] static std::string TwelveHourText(int hour, int minute);

private:
    // The texts handed to the store, made once per event (and again only if the setting changes).
    StoredValue::TextPtr m_stringInstance;
    StoredValue::TextPtr m_enumInstance;
};

}  // namespace VeskValueSystem

template <>
struct engine::EnumNames<VeskValueSystem::TimeType> {
    using E = VeskValueSystem::TimeType;
    static constexpr engine::EnumName<E> values[] = {{E::CurrentTime, "CurrentTime"},
                                                     {E::ElapsedTime, "ElapsedTime"}};
};
