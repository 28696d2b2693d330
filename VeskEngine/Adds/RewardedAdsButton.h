#pragma once

#include <string>

#include "engine/ads/AdsService.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"

class AdsInitializer;

/// Offers one rewarded advert on a UI button: it loads the advert once the service has started, makes
/// the button interactable when the advert is ready, plays it on a click and raises
/// RewardCompleteAction when it was watched to the end. No second advert is loaded, so a button grants at
/// most one reward per scene load; a skipped or failed show grants nothing. The button stays off while
/// waiting, loading, showing and after the show.
class RewardedAdsButton final : public engine::Component,
                                public engine::IAdsLoadListener,
                                public engine::IAdsShowListener {
public:
    template <class V>
    void Reflect(V& v) {
        v("_showAdButton", _showAdButton);
        v("_androidAdUnitId", _androidAdUnitId);
        v("_iOSAdUnitId", _iOSAdUnitId);
        v.Method("LoadAd", &RewardedAdsButton::LoadAd);
        v.Method("ShowAd", &RewardedAdsButton::ShowAd);
    }

    /// Copies the ad unit id, turns the button off, and loads at once when the initializer in use is
    /// complete; otherwise logs "initializing not completed" and loads when it completes.
    void Awake() override;
    /// Drops the button's run-time click listeners and the wait for the initializer.
    void OnDestroy() override;

    /// Logs "Loading Ad: <unit>" and asks the service for an advert of `_adUnitId`.
    void LoadAd();
    /// The click: turns the button off and plays the advert.
    void ShowAd();

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& adUnitId, engine::AdsShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& adUnitId) override;
    void OnShowClick(const std::string& adUnitId) override;
    void OnShowComplete(const std::string& adUnitId, engine::AdsShowCompletionState state) override;

    engine::Ref<engine::Button> _showAdButton;  ///< required
    /// The rewarded ad unit to offer (editor setting); the default is the offline service's standard one.
    std::string _androidAdUnitId = "rewarded-offline";
    std::string _iOSAdUnitId = "rewarded-ios";  ///< a second unit (editor setting; not read)
    std::string _adUnitId;                      ///< the unit in use, copied from `_androidAdUnitId`
    /// Raised when a show of `_adUnitId` was watched to the end.
    engine::Signal<> RewardCompleteAction;

private:
    engine::Ref<AdsInitializer> m_waitingFor;  // the initializer whose completion starts the load
};
