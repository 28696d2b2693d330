#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

/// A burst of particles that plays for `duration` seconds of game time when asked to. No backend draws
/// particles; what is observable is whether it plays and how often it was started.
class ParticleSystem final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("duration", duration);
    }

    /// Starts the burst again from its beginning.
    void Play() noexcept;
    /// Ends the burst at once.
    void Stop() noexcept { m_playing = false; }
    /// Whether a burst is under way.
    [[nodiscard]] bool IsPlaying() const noexcept { return m_playing; }
    /// How many times Play was called.
    [[nodiscard]] std::uint32_t PlayCount() const noexcept { return m_plays; }

    /// Ends the burst once its duration of game time has passed.
    void Update() override;

    float duration = 1.0f;  ///< seconds of game time

private:
    bool m_playing = false;
    float m_elapsed = 0.0f;
    std::uint32_t m_plays = 0;
};

}  // namespace engine
