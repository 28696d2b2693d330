#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Ref.h"

namespace battle {

class BaseBuilding;

/// Points a hint at a barracks: its marker pulses, through the pool.
class OnHighlightBuilding final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_baseBuilding", m_baseBuilding);
    }

    /// Editor field: the barracks to point at; unset, the pool has nothing to pulse.
    engine::Ref<BaseBuilding> m_baseBuilding;

    /// Asks the pool to pulse the barracks' marker; the emitter is not read.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace battle
