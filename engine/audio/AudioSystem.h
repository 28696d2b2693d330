#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioOutput;
class AudioSource;

/// The audio backend of the running engine. This null backend plays nothing audible: it advances every
/// active source's clip time with real frame time (not while the listener is paused) and records every
/// clip that was started, for tests and headless runs. The window build puts a real mixer behind the
/// same data.
class AudioSystem final : public EngineSystem {
public:
    /// One started clip, as it was at the moment it started.
    struct Played {
        Ref<AudioSource> source;  ///< tests absent once the source is destroyed
        std::string object;       ///< the name of the source's object
        std::string clip;         ///< the clip's asset name
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
        bool mute = false;
        double gameTime = 0.0;  ///< game time when it started
    };

    /// The running engine's audio system.
    [[nodiscard]] static AudioSystem& Get();

    /// Pauses (true) or resumes every source at once.
    void SetPaused(bool paused) noexcept { m_paused = paused; }
    /// Whether the listener is paused.
    [[nodiscard]] bool IsPaused() const noexcept { return m_paused; }

    /// How many of the latest starts the record keeps at least; a long session keeps between this many and
    /// twice as many, so the record cannot grow without bound.
    static constexpr std::size_t kHistoryKept = 4096;

    /// The clips started since the engine began (or the last ClearHistory), oldest first: all of them in a
    /// short run, the latest kHistoryKept or more in a long one.
    [[nodiscard]] const std::vector<Played>& History() const noexcept { return m_history; }
    /// Forgets the recorded starts.
    void ClearHistory() noexcept { m_history.clear(); }

    /// Makes the sources audible through `output` as well (nullptr: nothing audible). The caller owns it and
    /// must set nullptr again before it goes, unless it outlives the engine.
    void SetOutput(AudioOutput* output) noexcept { m_output = output; }
    /// The output set with SetOutput, or nullptr.
    [[nodiscard]] AudioOutput* Output() const noexcept { return m_output; }

    /// Advances the sources in the presentation phase, then brings the output up to date.
    void OnPhase(FramePhase phase) override;

    // Called by AudioSource.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void RecordPlay(AudioSource& source);

private:
    std::vector<Ref<AudioSource>> m_sources;
    std::vector<Played> m_history;
    AudioOutput* m_output = nullptr;
    bool m_paused = false;
};

/// The global listener: pausing it pauses all audio.
class AudioListener {
public:
    /// Pauses (true) or resumes all audio of the running engine.
    static void SetPause(bool paused) { AudioSystem::Get().SetPaused(paused); }
    /// Whether all audio is paused.
    [[nodiscard]] static bool IsPaused() { return AudioSystem::Get().IsPaused(); }
};

}  // namespace engine
