#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

/// The audio backend of the running engine. This null backend plays nothing audible: it advances every
/// active source's clip time with real frame time (not while the listener is paused) and records what
/// was started, for tests and headless runs. The window build puts a real mixer behind the same data.
class AudioSystem final : public EngineSystem {
public:
    /// One started clip.
    struct Played {
        std::string object;
        std::string clip;  ///< "" when the source had no clip
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
    };

    /// The running engine's audio system.
    [[nodiscard]] static AudioSystem& Get();

    /// Pauses (true) or resumes every source at once.
    void SetPaused(bool paused) noexcept { m_paused = paused; }
    [[nodiscard]] bool IsPaused() const noexcept { return m_paused; }

    /// Every clip started since the engine began, oldest first.
    [[nodiscard]] const std::vector<Played>& History() const noexcept { return m_history; }
    void ClearHistory() noexcept { m_history.clear(); }

    void OnPhase(FramePhase phase) override;

    // Called by AudioSource.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void RecordPlay(const AudioSource& source);

private:
    std::vector<Ref<AudioSource>> m_sources;
    std::vector<Played> m_history;
    bool m_paused = false;
};

/// The global listener: pausing it pauses all audio.
class AudioListener {
public:
    static void SetPause(bool paused) { AudioSystem::Get().SetPaused(paused); }
    [[nodiscard]] static bool IsPaused() { return AudioSystem::Get().IsPaused(); }
};

}  // namespace engine
