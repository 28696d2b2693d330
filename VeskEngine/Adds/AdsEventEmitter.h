#pragma once

#include "VeskEngine/Adds/RewardedAdsButton.h"
#include "VeskEngine/Events/GenericEventEmitter.h"
#include "engine/core/Ref.h"

/// The reward of a rewarded advert: runs its event list (as every emitter does, refused whole when a slot
/// is empty) each time the RewardedAdsButton on its own object reports an advert watched to the end.
class AdsEventEmitter final : public VeskEngine::Events::GenericEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericEventEmitter::Reflect(v);
    }

    /// Takes the RewardedAdsButton on its own object and listens for its rewards; without one it logs an
    /// error and never runs.
    void Awake() override;

    /// The button on this object, found when it wakes.
    engine::Ref<RewardedAdsButton> rewardedAdsButton;

private:
    void OnRewardComplete();
};
