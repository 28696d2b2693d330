#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"

namespace engine {

GW_REGISTER_ASSET(AudioClip);
GW_REGISTER_COMPONENT(AudioSource);

void AudioSource::Play() {
    m_time = 0.0f;
    m_playing = clip != nullptr;
    AudioSystem::Get().RecordPlay(*this);
}

void AudioSource::Stop() noexcept {
    m_playing = false;
    m_time = 0.0f;
}

void AudioSource::Advance(float seconds) noexcept {
    if (!m_playing || clip == nullptr) return;
    m_time += seconds * (pitch > 0.0f ? pitch : 0.0f);
    if (m_time < clip->length) return;
    if (loop && clip->length > 0.0f) {
        while (m_time >= clip->length) m_time -= clip->length;
    } else {
        Stop();
    }
}

void AudioSource::Awake() {
    if (playOnAwake && IsActiveAndEnabled()) Play();
}

void AudioSource::OnEnable() { AudioSystem::Get().Register(*this); }

void AudioSource::OnDisable() {
    m_playing = false;
    AudioSystem::Get().Unregister(*this);
}

AudioSystem& AudioSystem::Get() { return Engine::Get().GetService<AudioSystem>(); }

void AudioSystem::Register(AudioSource& source) {
    for (const auto& s : m_sources)
        if (s.Refers(&source)) return;
    m_sources.emplace_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase_if(m_sources, [&](const Ref<AudioSource>& s) { return s.Refers(&source) || !s; });
}

void AudioSystem::RecordPlay(const AudioSource& source) {
    m_history.push_back(Played{source.GetObject().Name(), source.clip ? source.clip->Name() : std::string(),
                               source.pitch, source.volume, source.loop});
}

void AudioSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Present || m_paused) return;
    const float dt = Time::UnscaledDeltaTime();
    std::erase_if(m_sources, [](const Ref<AudioSource>& s) { return !s; });
    for (const auto& s : m_sources)
        if (AudioSource* source = s.Get()) source->Advance(dt);
}

}  // namespace engine
