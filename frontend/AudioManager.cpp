/*
 * Plays sound effects and music for the game from one instance that outlives its scene. An effect
 * request maps its kind to a clip list, picks a clip at random and plays it with a random pitch on
 * the caller's source or, failing that, on _UiAudioSource. Music requests start routines that
 * change the volume of one or both music sources frame by frame. Those routines share isFading, so
 * a music request made during a fade is dropped, not queued.
 */
#include "frontend/AudioManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace frontend {

GW_REGISTER_COMPONENT(AudioManager);

namespace {

// The value's name from the content table, or its number when it has none.
std::string NameOrNumber(AudioManager::SoundType value) {
    for (const auto& entry : engine::EnumNames<AudioManager::SoundType>::values)
        if (entry.value == value) return std::string(entry.name);
    return std::to_string(static_cast<int>(value));
}

// A fade's progress after `elapsed` of `duration` seconds.
float FadeFraction(float elapsed, float duration) noexcept {
    // The last frame usually overshoots, and the clamp keeps the volume from going below zero or
    // past its target: 1.02 of 1 second gives 1. The fades call this only while elapsed is below
    // the duration, so the duration is above zero here.
    return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

}  // namespace

void AudioManager::Awake() {
    // Only the instance that wins the claim goes on to be kept across scenes. A later one removes
    // its whole object, including other components on it.
    if (!Instance.Claim(*this)) {
        // The service of an earlier scene goes on; this copy only let the scene run on its own.
        engine::Destroy(GetObject());
        return;
    }
    engine::Engine::Get().DontDestroyOnLoad(GetObject());
}

// ---------------------------------------------------------------------------------------------
// Sound effects

void AudioManager::OnPlaySound(SoundType soundType, engine::AudioSource* customSource, float _fDelaySec) {
    // A zero delay plays within this call, without a routine. Any other value takes the routine.
    if (_fDelaySec == 0.0f) {
        PlaySound(soundType, customSource);
        return;
    }
    // The source is held as a Ref because it may be destroyed during the wait, when a raw pointer
    // would dangle.
    engine::StartRoutine(
        *this, PlaySoundDelayed(soundType, engine::Ref<engine::AudioSource>(customSource), _fDelaySec));
}

void AudioManager::PlaySound(SoundType soundType, engine::AudioSource* customSource) {
    const ClipList* list = SoundList(soundType);
    // Null means a kind without a list. A known kind whose list is empty passes this test and ends
    // up with no clip.
    if (list == nullptr) {
        engine::Log::Warning("AudioManager: SoundType not implemented: " + NameOrNumber(soundType), this);
        return;
    }
    OnPlayRandomSoundFromList(*list, customSource);
}

engine::Routine AudioManager::PlaySoundDelayed(SoundType soundType,
                                               engine::Ref<engine::AudioSource> customSource,
                                               float fDelaySec) {
    co_await engine::WaitGameSeconds(fDelaySec);
    // A source that went in the meantime reads as absent, so the interface source plays instead.
    PlaySound(soundType, customSource.Get());
}

// A kind without a list is skipped silently here and in the shoot and die variants, whereas
// PlaySound logs a warning.
void AudioManager::OnPlayHurtSound(HurtType hurtType, engine::AudioSource* audioSource) {
    if (const ClipList* list = HurtList(hurtType)) OnPlayRandomSoundFromList(*list, audioSource);
}

void AudioManager::OnPlayShootSound(ShootType shootType, engine::AudioSource* audioSource) {
    if (const ClipList* list = ShootList(shootType)) OnPlayRandomSoundFromList(*list, audioSource);
}

void AudioManager::OnPlayDieSound(DieType dieType, engine::AudioSource* audioSource) {
    if (const ClipList* list = DieList(dieType)) OnPlayRandomSoundFromList(*list, audioSource);
}

void AudioManager::OnPlayRandomSoundFromList(const ClipList& audioClipsToPlay,
                                             engine::AudioSource* audioSource) {
    // A source that is no longer alive counts as not given, so the sound moves to the interface
    // source.
    engine::AudioSource* source =
        audioSource != nullptr && audioSource->IsAlive() ? audioSource : _UiAudioSource.Get();
    if (source == nullptr) {
        // Callers are units and buttons in the middle of their own work: a missing source must not end it.
        engine::Log::Error(
            "AudioManager: no _UiAudioSource, so a sound without its own source was not played", this);
        return;
    }
    // A source plays one sound at a time here, so a new request cuts the one before it. This
    // happens even with an empty list, where the clip then becomes null.
    source->Stop();
    source->clip = RandomChooseClip(audioClipsToPlay);
    source->pitch = engine::GetRandom().Range(m_v2PitchRange.x, m_v2PitchRange.y);
    source->Play();
}

std::shared_ptr<engine::AudioClip> AudioManager::RandomChooseClip(const ClipList& clips) {
    if (clips.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: three clips give an index of 0, 1
    // or 2.
    return clips[static_cast<std::size_t>(engine::GetRandom().Range(0, static_cast<int>(clips.size())))];
}

void AudioManager::PlayRandomClipWithNewAudioSource(const ClipList& clips) {
    // Without a clip there is nothing to hear and no length to time the removal by, so no object is made.
    if (clips.empty()) return;
    // A separate object for each sound lets it overlap others, where a shared source would cut
    // them off.
    engine::Object& temp = engine::Engine::Get().CreateObject("TempAudio");
    auto& source = temp.AddComponent<engine::AudioSource>();
    source.clip = RandomChooseClip(clips);
    source.pitch = engine::GetRandom().Range(m_v2PitchRange.x, m_v2PitchRange.y);
    // Louder than full scale on purpose, so gate powers stand out; the mixer clips at full scale.
    source.volume = 1.5f;
    source.Play();
    // The list may hold a null entry even when it is not empty; the object then goes with a delay
    // of zero.
    engine::Destroy(temp, source.clip != nullptr ? source.clip->length : 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Music

void AudioManager::OnPlayMusic(MusicType musicType) {
    // Menu and level music loop, while the won and lost pieces play once.
    switch (musicType) {
        case MusicType::Menu:
            CrossfadeMusic(_menuMusic, true);
            break;
        case MusicType::Level:
            CrossfadeMusic(_levelMusic, true);
            break;
        case MusicType::LevelWon:
            CrossfadeMusic(_levelWonMusic, false);
            break;
        case MusicType::LevelLost:
            CrossfadeMusic(_levelLostMusic, false);
            break;
    }
}

void AudioManager::CrossfadeMusic(std::shared_ptr<engine::AudioClip> newClip, bool loopSound) {
    // The fade test comes first, so a request dropped during a fade logs nothing about missing
    // sources.
    if (isFading || !HasMusicSources("CrossfadeMusic")) return;
    engine::StartRoutine(*this, CrossfadeRoutine(std::move(newClip), loopSound));
}

void AudioManager::FadeOutMusic() {
    if (isFading || !HasMusicSources("FadeOutMusic")) return;
    engine::StartRoutine(*this, FadeOutRoutine());
}

void AudioManager::FadeInMusic() {
    if (isFading || !HasMusicSources("FadeInMusic")) return;
    engine::StartRoutine(*this, FadeInRoutine());
}

engine::Routine AudioManager::CrossfadeRoutine(std::shared_ptr<engine::AudioClip> newClip, bool loopSound) {
    isFading = true;
    const engine::Ref<engine::AudioSource> main = _mainMusicAudioSource;
    const engine::Ref<engine::AudioSource> second = _mainMusicAudioSourceForFading;
    // Three cases follow from these two picks. With both sources playing, main fades out and
    // second takes the new clip. With one playing, both names mean that source, so the new clip
    // replaces the old at once and fades in. With neither playing, the new clip goes to main. The
    // picks and silentSource must be read before Play() below, which changes what IsPlaying
    // reports.
    const engine::Ref<engine::AudioSource> active = main->IsPlaying() ? main : second;
    const engine::Ref<engine::AudioSource> fading = second->IsPlaying() ? second : main;
    // When one source is silent there is nothing to stop at the end; when active and fading are one
    // source, stopping it would cut the new clip.
    const bool silentSource = !main->IsPlaying() || !second->IsPlaying();

    fading->clip = std::move(newClip);
    fading->loop = loopSound;
    fading->Play();

    // The new clip rises to the level the active source had. From 0.8, a quarter of the way
    // through, active is at 0.6 and fading at 0.2.
    const float startVolume = active->volume;
    float elapsed = 0.0f;
    while (elapsed < fadeDuration) {
        // Counts game time, unlike FadeOutRoutine, so the crossfade holds its place while game
        // time is stopped. Adding before the first write means the new clip's volume is already
        // lowered before the first wait.
        elapsed += engine::Time::DeltaTime();
        const float t = FadeFraction(elapsed, fadeDuration);
        // Written in this order: on one shared source the rising volume wins.
        active->volume = startVolume * (1.0f - t);
        fading->volume = startVolume * t;
        co_await engine::NextFrame();
    }

    if (!silentSource) active->Stop();
    // The faded source gets its level back although it may be stopped. Left at zero, it would give
    // a later crossfade a startVolume of zero, and that music would stay silent.
    active->volume = startVolume;
    fading->volume = startVolume;
    // Cleared last, once both volumes are restored, so that the next fade starts from settled
    // levels.
    isFading = false;
}

engine::Routine AudioManager::FadeOutRoutine() {
    isFading = true;
    // The second source is preferred while it plays, since a crossfade between two playing sources
    // leaves the music there. Otherwise main is used, playing or not.
    const engine::Ref<engine::AudioSource> source =
        _mainMusicAudioSourceForFading->IsPlaying() ? _mainMusicAudioSourceForFading : _mainMusicAudioSource;
    const float startVolume = source->volume;
    float elapsed = 0.0f;
    // Real time: the pause menu stops game time before it asks for the fade-out.
    while (elapsed < fadeDuration) {
        elapsed += engine::Time::UnscaledDeltaTime();
        // From a start of 0.8, three quarters of the way through gives 0.2.
        source->volume = startVolume * (1.0f - FadeFraction(elapsed, fadeDuration));
        co_await engine::NextFrame();
    }
    // Stopping comes before the volume is restored; the other way round, the music could be heard
    // again at full level.
    source->Stop();
    source->volume = startVolume;
    isFading = false;
}

engine::Routine AudioManager::FadeInRoutine() {
    isFading = true;
    const engine::Ref<engine::AudioSource> source =
        _mainMusicAudioSourceForFading->IsPlaying() ? _mainMusicAudioSourceForFading : _mainMusicAudioSource;
    // Plays the clip the source already holds; this routine never chooses one. No wait lies
    // between this and the first volume write, unless fadeDuration is zero or less and the loop is
    // skipped.
    source->Play();
    float elapsed = 0.0f;
    while (elapsed < fadeDuration) {
        elapsed += engine::Time::DeltaTime();
        source->volume = FadeFraction(elapsed, fadeDuration);
        co_await engine::NextFrame();
    }
    // The target is full volume, whatever level the source had before. The loop normally ends
    // there already, but with a fadeDuration of zero or less this is the only write.
    source->volume = 1.0f;
    isFading = false;
}

// Both sources are required even for a fade that changes one, because each routine asks the second
// source whether it plays. Only the first missing one is named in the log.
bool AudioManager::HasMusicSources(const char* operation) const {
    // Checked before the routine marks the music as fading: a routine that failed half-way would leave
    // every later music request dropped.
    const char* missing = !_mainMusicAudioSource            ? "_mainMusicAudioSource"
                          : !_mainMusicAudioSourceForFading ? "_mainMusicAudioSourceForFading"
                                                            : nullptr;
    if (missing == nullptr) return true;
    engine::Log::Error(
        std::string("AudioManager/") + operation + ": no " + missing + ", so the music is unchanged", this);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Clip lists by kind

const ClipList* AudioManager::SoundList(SoundType soundType) const noexcept {
    // There is no default case: a kind not listed falls through to nullptr, which PlaySound
    // reports. A new SoundType therefore needs a case here. The pointer refers to a member of this
    // manager, so it must not be kept longer than the manager lives.
    switch (soundType) {
        case SoundType::CLICK:
            return &_buttonClickSounds;
        case SoundType::BACK:
            return &_buttonBackSounds;
        case SoundType::DROP:
            return &_buttonDropSounds;
        case SoundType::ERROR:
            return &_buttonErroorSounds;
        case SoundType::SHOW:
            return &_showSounds;
        case SoundType::HIDE:
            return &_hideSounds;
        case SoundType::CLICK_SOLDIER:
            return &_buttonClickedOnSoldier;
        case SoundType::STATIONED:
            return &_stationedSolider;
        case SoundType::TRAININGVILLAGER:
            return &_trainVillager;
        case SoundType::VILLAGEROVERTIME:
            return &_villagerOverTime;
        case SoundType::HEAL:
            return &_healSounde;
        case SoundType::DAMAGE:
            return &_damageSound;
        case SoundType::STUN:
            return &_stunSound;
        case SoundType::NEXTWAVE:
            return &_nextWaveSound;
        case SoundType::ENDSCREEN_STAR_UP:
            return &_starUpSound;
        case SoundType::FARMING_READY:
            return &_soundFarmingReady;
        case SoundType::CLICK_ON_UNLOCK:
            return &_soundClickOnUnlock;
        case SoundType::SART_GAME_SOUND:
            return &_soundStartGame;
    }
    return nullptr;
}

const ClipList* AudioManager::HurtList(HurtType hurtType) const noexcept {
    // A HurtType without a case gives nullptr, and the caller then plays nothing and logs nothing.
    switch (hurtType) {
        case HurtType::BODY:
            return &_hurthootSound;
        case HurtType::ARMOR:
            return &_hurtArmortSound;
        case HurtType::SHIELD:
            return &_hurtShieldtSound;
        case HurtType::WOODEN:
            return &_hurtWoodenSound;
    }
    return nullptr;
}

const ClipList* AudioManager::ShootList(ShootType shootType) const noexcept {
    switch (shootType) {
        case ShootType::BOW:
            return &_bowShootSound;
        case ShootType::STONE:
            return &_throwSound;
        case ShootType::STRONGSHOOT:
            return &_strongShootSound;
        case ShootType::SPEAR:
            return &_spearSound;
        case ShootType::SWORD:
            return &_swordShootSound;
        case ShootType::CLUB:
            return &_clubShootSound;
    }
    return nullptr;
}

// As with the other lookups, an empty list is still returned as a valid pointer; only an unlisted
// kind gives nullptr.
const ClipList* AudioManager::DieList(DieType dieType) const noexcept {
    switch (dieType) {
        case DieType::DEFAULT:
            return &_dieDefaultSound;
        case DieType::WOODEN:
            return &_dieWoodenSound;
    }
    return nullptr;
}

}  // namespace frontend
