#pragma once

#include "VeskEngine/Events/GenericEventEmitter.h"

namespace VeskEngine::Events {

/// Runs its list when another collider leaves a trigger on its object (also when one side is destroyed
/// or deactivated), while this component is enabled, with the other collider's transform as emitter.
class TriggerExitEventEmitter final : public GenericEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericEventEmitter::Reflect(v);
    }

    /// Runs the list for `other` unless this component is disabled.
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace VeskEngine::Events
