#pragma once

#include "VeskEngine/Events/Events.h"

namespace battle {

/// An event that hands the pool villagers at once, as if that many had been trained: each one plays the
/// arrival sound, takes a free slot (else the place of the first villager, so a full pool gains nothing),
/// pulses the pool's marker and tells the pool's listeners. They do not count on the timer's counter.
class GetVillagerEvent final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_iVillagerAmount", m_iVillagerAmount);
    }

    /// Gives the scene's pool `m_iVillagerAmount` villagers; the emitter is not used.
    void Execute(engine::Transform* emitter) override;

    /// Villagers given per run.
    int m_iVillagerAmount = 1;
};

}  // namespace battle
