#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ads/AdsService.h"
#include "engine/core/Engine.h"

namespace engine {

/// Plays one advert and says how it ended. The window build puts a full-screen panel behind it
/// (AdsPanel); without one the offline service ends every show as its outcome says.
class AdsPresenter {
public:
    virtual ~AdsPresenter() = default;
    /// Shows an advert of `adUnitId` (marked as a test advert when `testMode`) and calls `finished`
    /// exactly once when it ends, in a later frame.
    virtual void Present(const std::string& adUnitId, bool testMode,
                         std::function<void(AdsShowCompletionState)> finished) = 0;
};

/// The advert service of this game: no network, nothing fetched. It behaves as an advert network would
/// towards the game: it starts once, answers a load with a ready advert of that unit, plays a ready advert
/// once, and refuses what a network would refuse (a load before the start, a show of a unit with no ready
/// advert, a second show while one plays, an empty id). How things end is set in its Outcome, so tests and
/// headless runs can make it complete, skip or fail; with a presenter set, a show ends as the presenter
/// says. Answers come `answerFrames` frames after the call (at least the next frame), in the routines
/// phase, each inside the engine's error boundary.
class OfflineAdsService final : public AdsService, public EngineSystem {
public:
    /// How the service's answers turn out. Everything succeeds by default.
    struct Outcome {
        bool supported = true;
        bool initializationFails = false;
        bool loadFails = false;
        bool showFails = false;
        /// How a show ends when there is no presenter.
        AdsShowCompletionState showState = AdsShowCompletionState::Completed;
        /// How many frames after a call its answer comes.
        int answerFrames = 1;
    };

    /// The running engine's offline advert service.
    [[nodiscard]] static OfflineAdsService& Get();

    /// What the next answers will be; change it at any time.
    [[nodiscard]] Outcome& Settings() noexcept { return m_outcome; }
    /// Shows adverts through `presenter` (nullptr: shows end as Settings().showState says). The caller
    /// owns it and must set nullptr again before it goes, unless it outlives the engine.
    void SetPresenter(AdsPresenter* presenter) noexcept { m_presenter = presenter; }

    [[nodiscard]] bool IsInitialized() const override { return m_initialized; }
    [[nodiscard]] bool IsSupported() const override { return m_outcome.supported; }
    void Initialize(const std::string& gameId, bool testMode,
                    AdsListener<IAdsInitializationListener> listener) override;
    void Load(const std::string& adUnitId, AdsListener<IAdsLoadListener> listener) override;
    void Show(const std::string& adUnitId, AdsListener<IAdsShowListener> listener) override;

    /// How often each operation was asked for since the engine began.
    [[nodiscard]] int InitializeRequests() const noexcept { return m_initializeRequests; }
    [[nodiscard]] int LoadRequests() const noexcept { return m_loadRequests; }
    [[nodiscard]] int ShowRequests() const noexcept { return m_showRequests; }
    /// The game id and test flag of the last start asked for.
    [[nodiscard]] const std::string& GameId() const noexcept { return m_gameId; }
    [[nodiscard]] bool TestMode() const noexcept { return m_testMode; }
    /// Whether an advert is playing now.
    [[nodiscard]] bool IsShowing() const noexcept { return m_showing; }

    /// Delivers the answers that are due.
    void OnPhase(FramePhase phase) override;

private:
    struct Answer {
        std::uint64_t dueFrame = 0;
        Ref<Component> context;  // names the listener in the log line of a failing answer
        std::function<void()> deliver;
    };

    void Queue(const Component* context, std::function<void()> deliver);
    void FinishShow(const std::string& adUnitId, const AdsListener<IAdsShowListener>& listener,
                    AdsShowCompletionState state);

    Outcome m_outcome;
    AdsPresenter* m_presenter = nullptr;
    bool m_initialized = false;
    bool m_showing = false;
    bool m_testMode = false;
    std::string m_gameId;
    std::map<std::string, int, std::less<>> m_ready;  // ready adverts by ad unit
    std::vector<Answer> m_answers;
    int m_initializeRequests = 0;
    int m_loadRequests = 0;
    int m_showRequests = 0;
};

}  // namespace engine
