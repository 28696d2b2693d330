#pragma once

#include "VeskEngine/ValueSystem/FloatValueEvent.h"

namespace VeskEngine::Events {

/// Adds the float the list carries to the float value, in the global value store.
class AddFloatGlobalSettings final : public VeskValueSystem::FloatValueEvent {
public:
    template <class V>
    void Reflect(V& v) {
        FloatValueEvent::Reflect(v);
    }

    /// AddFloat on GlobalSettings.Instance; without a global store it logs an error naming the emitter
    /// and changes nothing.
    void Execute(engine::Transform* emitter, float value) override;
};

}  // namespace VeskEngine::Events
