#pragma once

#include "VeskEngine/Events/GenericEventEmitter.h"

namespace VeskEngine::Events {

/// Runs its list when it is destroyed, alone, with its object or with its scene, with its own transform as
/// emitter. The entries run during teardown: other objects of a scene being unloaded may be gone already.
class OnDestroyEventEmitter final : public GenericEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericEventEmitter::Reflect(v);
    }

    /// Runs the list.
    void OnDestroy() override;
};

}  // namespace VeskEngine::Events
