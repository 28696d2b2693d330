#pragma once

#include "VeskEngine/Events/GenericEventEmitter.h"

namespace VeskEngine::Events {

/// Runs its list once, when it starts (before its first frame), with its own transform as emitter.
class OnStartEventEmitter final : public GenericEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericEventEmitter::Reflect(v);
    }

    /// Runs the list.
    void Start() override;
};

}  // namespace VeskEngine::Events
