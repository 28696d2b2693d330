#pragma once

#include "VeskEngine/ValueSystem/AddValueEvent.h"

namespace VeskEngine::Events {

/// The list form of AddValueEvent: adds the configured amount in the global value store.
class AddGlobalSettings final : public VeskValueSystem::AddValueEvent {
public:
    template <class V>
    void Reflect(V& v) {
        AddValueEvent::Reflect(v);
    }

    /// AddValue on GlobalSettings.Instance; without a global store it logs an error naming the emitter
    /// and changes nothing.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace VeskEngine::Events
