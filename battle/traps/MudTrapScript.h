#pragma once

#include "battle/units/BaseUnit.h"
#include "engine/physics/Collider.h"

namespace battle {

/// A patch of mud on a lane: every enemy that walks into its trigger is slowed for a while, and each one
/// wears the trap down by one health point until it dies (at the fourth enemy with the default health of
/// 4) and is removed. Until its object is gone it goes on slowing.
class MudTrapScript final : public BaseUnit {
public:
    template <class V>
    void Reflect(V& v) {
        BaseUnit::Reflect(v);
        v("slowSec", slowSec);
        v("slowPercentage", slowPercentage);
    }

    /// An enemy whose trigger enters is slowed, then the trap takes one CloseRange hit of 1 with no
    /// attacker.
    void OnTriggerEnter(engine::Collider& other) override;

    // Editor fields.
    /// Seconds of game time the slow lasts.
    float slowSec = 1.0f;
    /// The slowed speed as a fraction of the enemy's speed without slows.
    float slowPercentage = 0.4f;
};

}  // namespace battle
