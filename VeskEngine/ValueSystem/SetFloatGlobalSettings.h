#pragma once

#include "VeskEngine/ValueSystem/FloatValueEvent.h"

namespace VeskEngine::Events {

/// Sets the float value to the float the list carries, in the global value store.
class SetFloatGlobalSettings final : public VeskValueSystem::FloatValueEvent {
public:
    template <class V>
    void Reflect(V& v) {
        FloatValueEvent::Reflect(v);
    }

    /// SetFloat on GlobalSettings.Instance; without a global store it logs an error naming the emitter
    /// and changes nothing.
    void Execute(engine::Transform* emitter, float value) override;
};

}  // namespace VeskEngine::Events
