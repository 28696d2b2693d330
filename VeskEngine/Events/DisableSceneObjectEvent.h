#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace VeskEngine::Events {

/// An event that deactivates a scene object.
class DisableSceneObjectEvent final : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_sceneObject", _sceneObject);
    }

    /// Deactivates `_sceneObject`; when it is not set (or gone) it logs an error.
    void Execute(engine::Transform* emitter) override;

    engine::Ref<engine::Object> _sceneObject;
};

}  // namespace VeskEngine::Events
