#pragma once

#include <memory>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/StoredValue.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VeskValueSystem {

class GenericValues;

/// A change watcher: runs designer lists once when it starts and whenever its value store announces a
/// change, while it lives (also while it is disabled).
class OnValueChangeEvent final : public engine::Component {
public:
    /// One watched entry and the lists it runs.
    struct ValueInfo {
        template <class V>
        void Reflect(V& v) {
            v("Data", Data);
            v("Events", Events);
            v("StartEvents", StartEvents);
            v("FloatEvents", FloatEvents);
            v("StartIntEvents", StartIntEvents);
            v("IIntEvents", IIntEvents);
            v("BoolEvents", BoolEvents);
        }

        /// The key watched; without one the entry hears every change (and runs only `Events`).
        std::shared_ptr<ValueData> Data;
        /// On every change that concerns the entry.
        VeskEngine::Events::EventList<VeskEngine::Events::IEvent> Events;
        /// Once, when the watcher starts.
        VeskEngine::Events::EventList<VeskEngine::Events::IEvent> StartEvents;
        /// On a change of a float key, with the new value.
        VeskEngine::Events::EventList<VeskEngine::Events::IFloatEvent> FloatEvents;
        /// Once, at start, for a whole-number key, with its value then (0 when it has none).
        VeskEngine::Events::EventList<VeskEngine::Events::IIntegerEvent> StartIntEvents;
        /// On a change of a whole-number key, with the new value.
        VeskEngine::Events::EventList<VeskEngine::Events::IIntegerEvent> IIntEvents;
        /// On a change of a boolean key, with the new value.
        VeskEngine::Events::EventList<VeskEngine::Events::IBoolEvent> BoolEvents;

        /// The kind of `Data`, each false without it.
        [[nodiscard]] bool IsInt() const noexcept;
        [[nodiscard]] bool IsFloat() const noexcept;
        [[nodiscard]] bool IsBool() const noexcept;
    };

    template <class V>
    void Reflect(V& v) {
        v("m_bGetGlobalSettings", m_bGetGlobalSettings);
        v("_values", _values);
        v("actions", actions);
    }

    /// Watch the global store.
    bool m_bGetGlobalSettings = false;
    /// The store to watch when not the global one; without it, the store on this object.
    engine::Ref<GenericValues> _values;
    /// The watched entries, in order.
    std::vector<ValueInfo> actions;

    /// Sets the store to watch; it counts only when called before the watcher starts (a watcher that
    /// started stays with the store it subscribed to, and leaves that one when it goes).
    void SetData(GenericValues* values);

    /// Runs the lists of the entries the change concerns, with this object as the emitter: an entry
    /// without Data its Events; an entry whose Data is `data` its Events and then its typed list of
    /// the key's kind (FloatEvents, IIntEvents or BoolEvents). A failure inside an event ends the handling
    /// of this change and passes on.
    void OnValueChanged(const std::shared_ptr<ValueData>& data, const StoredValue& value);

    /// The store the watcher subscribed to when it started; absent before that, when it found none, or
    /// once that store is destroyed.
    [[nodiscard]] GenericValues* WatchedStore() const noexcept { return m_watched.Get(); }

    /// Picks the store (global, `_values`, or this object's), subscribes, then runs every entry's
    /// StartEvents and, for a whole-number key, its StartIntEvents. Without a store it logs an error,
    /// still runs the StartEvents and skips the StartIntEvents.
    void Start() override;
    /// Leaves the store it subscribed to.
    void OnDestroy() override;

private:
    engine::Ref<GenericValues> m_watched;
};

}  // namespace VeskValueSystem
