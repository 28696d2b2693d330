#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/content/PersistentCall.h"

namespace VeskEngine::Events {

/// An event that runs a list of scene-wired calls without arguments.
class CustomEvent final : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_event", _event);
    }

    /// Invokes the calls of `_event` in order; calls whose target is gone are skipped.
    void Execute(engine::Transform* emitter) override;

    engine::PersistentCallList _event;
};

}  // namespace VeskEngine::Events
