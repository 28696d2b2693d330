#pragma once

#include <string>

#include "engine/ads/AdsService.h"
#include "engine/core/Component.h"
#include "engine/core/SceneService.h"
#include "engine/core/Signal.h"

/// Starts the rewarded-advert service once with the game's id. One initializer per scene is the one in
/// use (`Instance`); reward buttons wait for its completion before they load their advert.
///
/// An initializer that wakes after an earlier one (of an earlier scene) already started the service counts
/// as complete at once and tells its buttons, so reward buttons keep working after a scene change.
class AdsInitializer final : public engine::Component, public engine::IAdsInitializationListener {
public:
    template <class V>
    void Reflect(V& v) {
        v("_androidGameId", _androidGameId);
        v("_iOSGameId", _iOSGameId);
        v("_testMode", _testMode);
        v.Method("InitializeAds", &AdsInitializer::InitializeAds);
    }

    /// The initializer in use; a destroyed one tests absent. Never cleared.
    static inline engine::SceneService<AdsInitializer> Instance;

    /// Takes `Instance` (a second copy logs "multiple instances of AdsInitializer" and removes this
    /// component only), then InitializeAds() in both cases.
    void Awake() override;

    /// Starts the service with `_androidGameId` when it is supported and not started yet. When it was
    /// started already, this initializer is complete at once and InitializationCompleteAction runs.
    void InitializeAds();

    /// The service started: the flag is set, then InitializationCompleteAction runs.
    void OnInitializationComplete() override;
    /// The service did not start: one information line with the error's name and message.
    void OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) override;

    std::string _androidGameId;  ///< the game's id with the advert service (editor setting)
    std::string _iOSGameId;      ///< a second id (editor setting; not read)
    bool _testMode = true;
    std::string _gameId;  ///< the id in use, copied from `_androidGameId`
    /// Whether the service is started and this initializer knows it.
    bool m_bInitializationComplete = false;
    /// Raised when the service's start completes. Listeners bound to a component are dropped with it.
    engine::Signal<> InitializationCompleteAction;
};
