#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

/// An event that creates a copy of a template: under `_parentTransform` at its world position when that
/// is set, else at the root where the template was stored; either way with no rotation.
class CreateSceneObjectEvent final : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_template", _template);
        v("_parentTransform", _parentTransform);
    }

    /// Creates the copy; without a template it logs "no template assigned to instanciate on <emitter's
    /// object>" and creates nothing.
    void Execute(engine::Transform* emitter) override;

    engine::Ref<engine::Object> _template;
    engine::Ref<engine::Transform> _parentTransform;  ///< may be empty: the copy is a root object
};

}  // namespace VeskEngine::Events
