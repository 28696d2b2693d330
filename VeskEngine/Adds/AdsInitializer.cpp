#include "VeskEngine/Adds/AdsInitializer.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

GW_REGISTER_COMPONENT(AdsInitializer);

void AdsInitializer::Awake() {
    if (!Instance.Claim(*this)) {
        engine::Log::Error("multiple instances of AdsInitializer", this);
        engine::Destroy(*this);
    }
    InitializeAds();
}

void AdsInitializer::InitializeAds() {
    _gameId = _androidGameId;
    engine::AdsService& ads = engine::AdsService::Get();
    if (ads.IsInitialized()) {
        // The service outlives the scene whose initializer started it, and it never reports its start a
        // second time: this initializer takes the start as done, or its buttons would wait for good.
        OnInitializationComplete();
        return;
    }
    if (ads.IsSupported()) ads.Initialize(_gameId, _testMode, *this);
}

void AdsInitializer::OnInitializationComplete() {
    m_bInitializationComplete = true;
    InitializationCompleteAction.Raise();
}

void AdsInitializer::OnInitializationFailed(engine::AdsInitializationError error,
                                            const std::string& message) {
    engine::Log::Info(
        "The advert service could not start: " + std::string(engine::ToString(error)) + " - " + message,
        this);
}
