#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource;

/// A tone for a clip that has no sound file, as mono 16-bit samples at `sampleRate`: `seconds` long at
/// pitch 1, `pitch` times higher and 1/`pitch` as long otherwise. Its note comes from `name`, so a clip
/// always sounds the same. Every note fades in and out, so it never clicks. A clip longer than 1.5 s
/// (music) is a gentle repeating run of short notes; one shorter than 30 ms (0 included) is a 30 ms blip.
/// A length that is no duration counts as 0, a pitch that is not above 0 as 1, a real length is capped at
/// ten minutes; a sample rate of 0 or less gives no samples.
[[nodiscard]] std::vector<std::int16_t> GenerateTone(const std::string& name, float seconds, float pitch,
                                                     int sampleRate);

/// The window build's sound: plays the audio system's sources through SDL_mixer (44100 Hz, stereo, 16-bit,
/// 32 channels). A clip's file is loaded from the audio folder (wav or ogg); a clip without one, or whose
/// file cannot be used (an error in the log, once per clip), plays its generated tone instead. Each
/// playing source holds one channel; when all are busy a new sound is skipped with one warning.
/// Pitch is fixed when a sound starts; pitch 0 or less is silence. Set it as the audio system's output
/// (AudioSystem::SetOutput) after Open, and set nullptr again before it goes.
class SdlMixerBackend final : public AudioOutput {
public:
    /// A closed backend; Open starts the sound.
    SdlMixerBackend();
    /// Closes the mixer; also takes itself out of the running engine's audio system if it is still set there.
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    /// Starts SDL's audio and opens the mixer; sound files are looked up under `audioDir`. Returns false
    /// with `error` set when there is no sound device (the game then goes on without sound) or another
    /// backend has the mixer open (one per program). Opening an open backend closes it first.
    bool Open(const std::filesystem::path& audioDir, std::string& error);
    /// Silences everything, frees every sound and closes the mixer and SDL's audio. Harmless when closed.
    void Close() noexcept;
    /// Whether the mixer is open.
    [[nodiscard]] bool IsOpen() const noexcept;

    /// Starts (or restarts, on the channel it holds) the source's sound; nothing while closed.
    void Play(AudioSource& source) override;
    /// Frees the channels of sources that stopped, applies volume and mute, follows the listener's pause.
    void Sync(const std::vector<Ref<AudioSource>>& sources, bool paused) override;

    /// What one mixer channel is doing, for tests and diagnostics.
    struct ChannelState {
        bool held = false;     ///< a source holds it
        bool playing = false;  ///< the mixer plays it (also while paused)
        bool paused = false;
        bool looping = false;    ///< the mixer repeats the sound (a looped clip, or long music)
        bool tone = false;       ///< it plays a generated tone rather than a file
        int volume = 0;          ///< mixer volume, 0 to 128
        double seconds = 0.0;    ///< length of the sound it plays
        double startedAt = 0.0;  ///< the engine's real time when the sound last started
    };
    /// The number of mixer channels (32 once open, 0 when closed).
    [[nodiscard]] int ChannelCount() const noexcept;
    /// The channel `source` holds, or -1.
    [[nodiscard]] int ChannelOf(const AudioSource& source) const noexcept;
    /// The state of channel `channel`; all false and 0 for a channel that does not exist.
    [[nodiscard]] ChannelState Channel(int channel) const noexcept;

    struct Mixer;  // the SDL side; defined in the source file

private:
    std::unique_ptr<Mixer> m_mixer;
};

}  // namespace engine
