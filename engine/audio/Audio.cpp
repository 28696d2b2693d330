/*
 * Tracks the playback time of audio sources and passes their state to an optional output. A source
 * registers with the system when enabled and leaves when disabled. Play rewinds the clip and
 * records the start; in the Present phase the system advances the registered sources by unscaled
 * time, then syncs the output.
 */
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

GW_REGISTER_ASSET(AudioClip);
GW_REGISTER_COMPONENT(AudioSource);

void AudioClip::OnValidate() {
    // Advance compares against this length and uses it as a divisor for looping, so NaN, infinity
    // and negatives are replaced here.
    if (std::isfinite(length) && length >= 0.0f) return;
    Log::Error("AudioClip " + (Path().empty() ? Name() : Path()) + ": length " + std::to_string(length) +
               " is not a number of seconds of 0 or more; 0 is used");
    length = 0.0f;
}

void AudioSource::Play() {
    if (!m_registered) {
        Log::Warning("AudioSource: cannot play on an inactive or disabled source", this);
        return;
    }
    m_time = 0.0f;
    m_playing = clip != nullptr;
    // Recording comes last because the output is told from there and must see the source already
    // rewound and playing.
    if (m_playing) AudioSystem::Get().RecordPlay(*this);
}

void AudioSource::Stop() noexcept {
    m_playing = false;
    m_time = 0.0f;
}

void AudioSource::Advance(float seconds) noexcept {
    if (!m_playing || clip == nullptr || !(seconds > 0.0f)) return;
    if (pitch > 0.0f) m_time += seconds * pitch;
    if (m_time < clip->length) return;
    // The remainder carries over the overshoot: 4.5 seconds into a 2 second clip becomes 0.5. A
    // looping clip of length 0 stops instead, since fmod by 0 gives NaN.
    if (loop && clip->length > 0.0f)
        m_time = std::fmod(m_time, clip->length);
    else
        Stop();
}

void AudioSource::OnEnable() {
    AudioSystem::Get().Register(*this);
    // Must be set before Play, which refuses an unregistered source.
    m_registered = true;
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    m_registered = false;
    Stop();
    AudioSystem::Get().Unregister(*this);
}

AudioSystem& AudioSystem::Get() {
    return Engine::Get().GetService<AudioSystem>();
}

void AudioSystem::Register(AudioSource& source) {
    for (const auto& s : m_sources)
        if (s.Get() == &source) return;
    m_sources.emplace_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase_if(m_sources, [&](const Ref<AudioSource>& s) { return s.Refers(&source) || !s; });
}

void AudioSystem::RecordPlay(AudioSource& source) {
    // Dropping the older half at once keeps the cost per start constant.
    if (m_history.size() >= 2 * kHistoryKept)
        m_history.erase(m_history.begin(), m_history.begin() + static_cast<std::ptrdiff_t>(kHistoryKept));
    // Names and settings are copied, so the entry stays readable after the source is changed or
    // destroyed.
    m_history.push_back(Played{Ref<AudioSource>(&source), source.GetObject().Name(),
                               source.clip ? source.clip->Name() : std::string(), source.pitch, source.volume,
                               source.loop, source.mute, Time::GameTime()});
    if (m_output != nullptr) m_output->Play(source);
}

void AudioSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Present) return;
    std::erase_if(m_sources, [](const Ref<AudioSource>& s) { return !s; });
    if (!m_paused) {
        const float dt = Time::UnscaledDeltaTime();
        // Advancing runs no game code (a source that reaches its clip's end only stops), so nothing can
        // join or leave the list during the pass and it is walked in place, allocating nothing.
        for (const auto& s : m_sources)
            if (AudioSource* source = s.Get()) source->Advance(dt);
    }
    // Runs while paused too, so that the output learns of the pause and can hold its sounds.
    if (m_output != nullptr) m_output->Sync(m_sources, m_paused);
}

}  // namespace engine
