#pragma once

#include "VeskEngine/Events/Events.h"

namespace campaign {

/// An event that grants stars outside the levels: it adds `m_iAddedStars` to the progression manager's
/// non-level stars. The star label shows them at its next refresh.
class GetNonLevelStarsEvent final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_iAddedStars", m_iAddedStars);
    }

    int m_iAddedStars = 0;

    /// Adds the stars; without a progression manager it logs an error naming the emitter and grants none.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace campaign
