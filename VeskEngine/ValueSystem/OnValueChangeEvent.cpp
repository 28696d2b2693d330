/*
 * Connects one value store's change signal to designer event lists. Start picks the store,
 * remembers it in m_watched and subscribes before running the start lists, so a change those lists
 * cause can already reach OnValueChanged. That handler walks the entries in order, matching by key
 * and choosing the typed list by the key's kind. OnDestroy unsubscribes through m_watched, because
 * _values may have been changed since.
 */
#include "VeskEngine/ValueSystem/OnValueChangeEvent.h"

#include <cstddef>
#include <cstdint>

#include "VeskEngine/Events/Utility.h"
#include "VeskEngine/ValueSystem/GenericValues.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace VeskValueSystem {
namespace {

using VeskEngine::Events::Utility;

}  // namespace

GW_REGISTER_COMPONENT(OnValueChangeEvent);

bool OnValueChangeEvent::ValueInfo::IsInt() const noexcept {
    return IsKind<IntegerValueData>(Data.get());
}
bool OnValueChangeEvent::ValueInfo::IsFloat() const noexcept {
    return IsKind<FloatValueData>(Data.get());
}
bool OnValueChangeEvent::ValueInfo::IsBool() const noexcept {
    return IsKind<BooleanValueData>(Data.get());
}

void OnValueChangeEvent::SetData(GenericValues* values) {
    _values = engine::Ref<GenericValues>(values);
}

void OnValueChangeEvent::Start() {
    GenericValues* store = nullptr;
    // The global flag wins over _values, and a missing global store does not fall back to the
    // other two sources.
    if (m_bGetGlobalSettings)
        store = GlobalSettings::Instance.Get();
    else if (_values)
        store = _values.Get();
    else
        store = GetComponent<GenericValues>();

    if (store != nullptr) {
        m_watched = engine::Ref<GenericValues>(store);
        store->OnValueChanged.Subscribe(this, &OnValueChangeEvent::OnValueChanged);
    } else {
        engine::Log::Error(m_bGetGlobalSettings
                               ? "OnValueChangeEvent: there is no GlobalSettings in the scene to watch"
                               : "OnValueChangeEvent: there is no value store to watch on '" + Name() + "'",
                           this);
    }

    engine::Transform* self = &GetTransform();
    // By index: the lists run may reach this component, and the entries stay where they are.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ValueInfo& entry = actions[i];
        Utility::Emit(self, entry.StartEvents);
        // m_watched is tested again for each entry, since the lists just run may have destroyed
        // the store.
        if (entry.IsInt() && m_watched) {
            // Read after StartEvents, so a value they changed is the one passed on.
            const std::int32_t now = m_watched->GetValue<std::int32_t>(entry.Data);
            Utility::Emit(self, entry.StartIntEvents, now);
        }
    }
}

void OnValueChangeEvent::OnValueChanged(const std::shared_ptr<ValueData>& data, const StoredValue& value) {
    engine::Transform* self = &GetTransform();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ValueInfo& entry = actions[i];
        if (!entry.Data) {
            Utility::Emit(self, entry.Events);
            continue;
        }
        // Keys match by object identity, so two definitions with the same name stay distinct.
        if (entry.Data.get() != data.get()) continue;
        Utility::Emit(self, entry.Events);
        // A key of another kind, such as a text, takes no branch and runs only Events.
        if (entry.IsFloat())
            Utility::Emit(self, entry.FloatEvents, value.AsFloat());
        else if (entry.IsInt())
            Utility::Emit(self, entry.IIntEvents, static_cast<int>(value.AsInt()));
        else if (entry.IsBool())
            Utility::Emit(self, entry.BoolEvents, value.AsBool());
    }
}

void OnValueChangeEvent::OnDestroy() {
    // When the store was destroyed first, m_watched is empty and there is nothing to leave.
    if (GenericValues* store = m_watched.Get())
        store->OnValueChanged.Unsubscribe(this, &OnValueChangeEvent::OnValueChanged);
}

}  // namespace VeskValueSystem
