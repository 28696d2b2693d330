#pragma once

#include "VeskEngine/ValueSystem/SetValueEvent.h"

namespace VeskEngine::Events {

/// The list form of SetValueEvent: sets the configured value in the global value store.
class SetGlobalSettings final : public VeskValueSystem::SetValueEvent {
public:
    template <class V>
    void Reflect(V& v) {
        SetValueEvent::Reflect(v);
    }

    /// SetValue on GlobalSettings.Instance; without a global store it logs an error naming the emitter
    /// and changes nothing. The emitter is not used otherwise.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace VeskEngine::Events
