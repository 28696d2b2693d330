/*
 * Turns the configured field that matches the kind of Index into a StoredValue and writes it to
 * the store the caller passes in. The kind tests inherited from ValueEvent select at most one
 * branch, so an unset Index writes nothing. Texts and enum names go through OwnText, which keeps
 * one shared instance per setting, while a time value is built from the clock on each run.
 */
#include "VeskEngine/ValueSystem/SetValueEvent.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "VeskEngine/ValueSystem/GenericValues.h"
#include "engine/app/LocalTime.h"
#include "engine/content/Reflect.h"

namespace VeskValueSystem {
namespace {

// The event's own instance of `text`: the same one run after run while the setting stays the same.
[[nodiscard]] StoredValue OwnText(StoredValue::TextPtr& instance, const std::optional<std::string>& text) {
    if (!text) return StoredValue();
    // A changed setting gets a new instance instead of an edit in place, so a text handed out
    // earlier keeps its letters.
    if (!instance || *instance != *text) instance = std::make_shared<const std::string>(*text);
    return StoredValue(instance);
}

}  // namespace

GW_REGISTER_POLYMORPHIC(SetValueEvent, VeskEngine::Events::IEvent);

std::string SetValueEvent::TwelveHourText(int hour, int minute) {
    // The remainder 0 stands for twelve on the dial: hours 0 and 12 give 12, while 23 gives 11.
    const int onDial = hour % 12 == 0 ? 12 : hour % 12;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", onDial, minute);
    return text;
}

void SetValueEvent::SetValue(GenericValues& values) {
    if (IsInt()) {
        values.SetValue(Index, StoredValue(IntValue), true);
    } else if (IsFloat()) {
        values.SetValue(Index, StoredValue(FloatValue), true);
    } else if (IsString()) {
        values.SetValue(Index, OwnText(m_stringInstance, StringValue), true);
    } else if (IsBoolean()) {
        values.SetValue(Index, StoredValue(BoolValue), true);
    } else if (IsEnumValue()) {
        values.SetValue(Index, OwnText(m_enumInstance, EnumValue), true);
    } else if (IsTime()) {
        if (TimeValue != TimeType::CurrentTime) return;
        const engine::ClockTime now = engine::LocalTime::Now();
        // Unlike the texts above, this is a new instance on every run, even within the same
        // minute.
        values.SetValue(Index, StoredValue::MakeText(TwelveHourText(now.hour, now.minute)), true);
    }
}

std::vector<std::optional<std::string>> SetValueEvent::EnumDropdown() const {
    if (const auto* names = dynamic_cast<const EnumValueData*>(Index.get())) return names->Values;
    return {};
}

void SetValueEvent::Execute(engine::Transform* /*emitter*/) {
    throw std::logic_error(
        "SetValueEvent.Execute is not implemented; lists change values with SetGlobalSettings");
}

}  // namespace VeskValueSystem
