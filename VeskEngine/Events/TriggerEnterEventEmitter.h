#pragma once

#include "VeskEngine/Events/GenericEventEmitter.h"

namespace VeskEngine::Events {

/// Runs its list when another collider comes into a trigger on its object, while this component is
/// enabled, with the other collider's transform as emitter. The game's triggers are the engine's 2D
/// colliders in the XY plane; the layer matrix decides which layers meet.
class TriggerEnterEventEmitter final : public GenericEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericEventEmitter::Reflect(v);
    }

    /// Runs the list for `other` unless this component is disabled.
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace VeskEngine::Events
