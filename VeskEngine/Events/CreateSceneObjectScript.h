#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace VeskEngine::Events {

/// An event (despite its name) that creates a copy of a template at the emitter: as the emitter's child,
/// or on its own with `m_noParent`, placed at the emitter's world position moved by `m_v3Offset` along the
/// world axes, and with `m_scaleToOne` at local scale 1.
class CreateSceneObjectScript final : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_goToInstanciate", m_goToInstanciate);
        v("m_noParent", m_noParent);
        v("m_scaleToOne", m_scaleToOne);
        v("m_v3Offset", m_v3Offset);
    }

    /// Creates the copy. Without a template or an emitter it logs an error and creates nothing.
    void Execute(engine::Transform* emitter) override;

    engine::Ref<engine::Object> m_goToInstanciate;
    bool m_noParent = false;
    bool m_scaleToOne = false;
    engine::Vector3 m_v3Offset;
};

}  // namespace VeskEngine::Events
