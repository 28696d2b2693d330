#pragma once

#include <functional>
#include <string>

#include "engine/ads/OfflineAdsService.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {

/// The "advert" the offline service plays in the window: a full-screen panel over everything, kept
/// across scene loads, that counts down for a few seconds of real time (adverts play on while the game is
/// paused) and then ends as watched to the end. Its close button ends it early, which is not a completed
/// view. It removes its object when it ends.
class AdsPanel final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("seconds", seconds);
        v("countdown", countdown);
        v.Method("Close", &AdsPanel::Close);
    }

    /// How long the advert runs, in real seconds.
    float seconds = 5.0f;
    /// The label that shows the seconds left (may be empty).
    Ref<Text> countdown;

    /// Starts the countdown; `finished` hears how the advert ended, once.
    void Begin(std::function<void(AdsShowCompletionState)> finished);
    /// The close button: ends the advert now as skipped.
    void Close();
    /// Counts the real time down and ends the advert as completed at 0.
    void Update() override;
    /// A panel removed before it ended tells how: neither watched nor closed.
    void OnDestroy() override;

    /// The real seconds left.
    [[nodiscard]] float SecondsLeft() const noexcept { return m_left; }

private:
    void End(AdsShowCompletionState state, bool removePanel);
    void ShowLeft();

    std::function<void(AdsShowCompletionState)> m_finished;
    float m_left = 0.0f;
    bool m_running = false;
};

/// Builds an AdsPanel for each advert the offline service plays: the window build's presenter.
class AdsPanelPresenter final : public AdsPresenter {
public:
    /// Adverts that run `seconds` of real time unless closed.
    explicit AdsPanelPresenter(float seconds = 5.0f) noexcept : m_seconds(seconds) {}

    /// Puts the panel over every canvas of the running engine, kept across scene loads.
    void Present(const std::string& adUnitId, bool testMode,
                 std::function<void(AdsShowCompletionState)> finished) override;

private:
    float m_seconds;
};

}  // namespace engine
