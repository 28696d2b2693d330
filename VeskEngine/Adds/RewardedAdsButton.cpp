/*
 * Carries one rewarded advert from load to reward. Awake leads to LoadAd, either directly or
 * through the initializer's signal, and the service then answers through the listener methods: a
 * matching load arms the button with ShowAd, and a completed show raises RewardCompleteAction.
 * Awake sets _adUnitId before anything else because it ties the steps together, being sent with
 * both requests and compared in the load and completion reports. The failure reports just log and
 * leave the button as it was.
 */
#include "VeskEngine/Adds/RewardedAdsButton.h"

#include "VeskEngine/Adds/AdsInitializer.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

GW_REGISTER_COMPONENT(RewardedAdsButton);

void RewardedAdsButton::Awake() {
    _adUnitId = _androidAdUnitId;
    engine::Button* button = _showAdButton.Get();
    if (button == nullptr) {
        engine::Log::Error("RewardedAdsButton: no _showAdButton is set, so no advert is offered", this);
        return;
    }
    button->interactable = false;
    AdsInitializer* initializer = AdsInitializer::Instance.Get();
    if (initializer == nullptr) {
        engine::Log::Error(
            "RewardedAdsButton: there is no AdsInitializer in the scene, so no advert is offered", this);
        return;
    }
    // A button that wakes after the start completed could miss the signal and wait for good, so
    // the flag is tested before subscribing.
    if (initializer->m_bInitializationComplete) {
        LoadAd();
        return;
    }
    engine::Log::Info("initializing not completed", this);
    // Bound to this component: a button destroyed before the service starts is dropped, never called.
    initializer->InitializationCompleteAction.Subscribe(this, &RewardedAdsButton::LoadAd);
    // Remembered so that OnDestroy unsubscribes from this same initializer, even if Instance has
    // changed by then. It stays empty when Awake loaded at once.
    m_waitingFor = initializer;
}

void RewardedAdsButton::OnDestroy() {
    if (engine::Button* button = _showAdButton.Get()) button->RemoveAllListeners();
    if (AdsInitializer* initializer = m_waitingFor.Get())
        initializer->InitializationCompleteAction.Unsubscribe(this, &RewardedAdsButton::LoadAd);
}

void RewardedAdsButton::LoadAd() {
    engine::Log::Info("Loading Ad: " + _adUnitId, this);
    engine::AdsService::Get().Load(_adUnitId, *this);
}

void RewardedAdsButton::ShowAd() {
    _showAdButton->interactable = false;
    engine::AdsService::Get().Show(_adUnitId, *this);
}

void RewardedAdsButton::OnAdLoaded(const std::string& adUnitId) {
    engine::Log::Info("Ad Loaded: " + adUnitId, this);
    // A report for another unit must not arm this button.
    if (adUnitId != _adUnitId) return;
    _showAdButton->AddListener(this, &RewardedAdsButton::ShowAd);
    _showAdButton->interactable = true;
}

void RewardedAdsButton::OnAdFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error,
                                         const std::string& message) {
    engine::Log::Info(
        "Error loading Ad Unit " + adUnitId + ": " + std::string(engine::ToString(error)) + " - " + message,
        this);
}

void RewardedAdsButton::OnShowFailure(const std::string& adUnitId, engine::AdsShowError error,
                                      const std::string& message) {
    engine::Log::Info(
        "Error showing Ad Unit " + adUnitId + ": " + std::string(engine::ToString(error)) + " - " + message,
        this);
}

void RewardedAdsButton::OnShowStart(const std::string& /*adUnitId*/) {}

void RewardedAdsButton::OnShowClick(const std::string& /*adUnitId*/) {}

void RewardedAdsButton::OnShowComplete(const std::string& adUnitId, engine::AdsShowCompletionState state) {
    // A show that ended in another state, such as a skipped one, stops here without a reward.
    if (adUnitId != _adUnitId || state != engine::AdsShowCompletionState::Completed) return;
    engine::Log::Info("Rewarded advert watched to the end: " + adUnitId, this);
    RewardCompleteAction.Raise();
}
