#include "VeskEngine/Adds/AdsEventEmitter.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

GW_REGISTER_COMPONENT(AdsEventEmitter);

void AdsEventEmitter::Awake() {
    rewardedAdsButton = GetComponent<RewardedAdsButton>();
    if (!rewardedAdsButton) {
        engine::Log::Error(
            "AdsEventEmitter: there is no RewardedAdsButton on " + Name() + ", so no reward is given", this);
        return;
    }
    // Bound to this component's life: an emitter removed before the reward is not called.
    rewardedAdsButton->RewardCompleteAction.Subscribe(this, &AdsEventEmitter::OnRewardComplete);
}

void AdsEventEmitter::OnRewardComplete() {
    Emit();
}
