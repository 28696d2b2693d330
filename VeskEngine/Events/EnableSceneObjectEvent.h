#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace VeskEngine::Events {

/// An event that activates or deactivates a scene object. Note that its bool form runs opposite to its
/// plain form when `_invert` is false: the object is active exactly when the value equals `_invert`.
class EnableSceneObjectEvent final : public IEvent, public IBoolEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_sceneObject", _sceneObject);
        v("_invert", _invert);
    }

    /// Activates `_sceneObject`, or deactivates it when `_invert`.
    void Execute(engine::Transform* emitter) override;
    /// Activates `_sceneObject` when `value` equals `_invert`, else deactivates it.
    void Execute(engine::Transform* emitter, bool value) override;

    engine::Ref<engine::Object> _sceneObject;
    bool _invert = false;

private:
    void Set(engine::Transform* emitter, bool active);
};

}  // namespace VeskEngine::Events
