#pragma once

#include <vector>

#include "VeskEngine/Events/Events.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace VeskEngine::Events {

/// One row of EnableSceneObjectListEvent: an object and whether it is to be active.
struct EnableSceneObject {
    template <class V>
    void Reflect(V& v) {
        v("SceneObject", SceneObject);
        v("Enable", Enable);
    }

    engine::Ref<engine::Object> SceneObject;
    bool Enable = false;
};

/// An event that sets each object of its list active or inactive, in list order.
class EnableSceneObjectListEvent final : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_sceneObjectList", _sceneObjectList);
    }

    /// Applies every row in order; a row without an object logs an error and the others still apply.
    void Execute(engine::Transform* emitter) override;

    std::vector<EnableSceneObject> _sceneObjectList;
};

}  // namespace VeskEngine::Events
