#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/routines/Routine.h"

namespace frontend {

using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;

/// The one audio service: music with fades and crossfades on two music sources, and sound effects
/// chosen at random from the clip list of their kind. Callers ask by kind and never name clips.
/// The first instance survives scene loads; later copies remove their whole object.
class AudioManager final : public engine::Component {
public:
    enum class SoundType {
        CLICK = 0,
        BACK = 1,
        DROP = 2,
        ERROR = 3,
        SHOW = 4,
        HIDE = 5,
        CLICK_SOLDIER = 6,
        STATIONED = 7,
        TRAININGVILLAGER = 8,
        VILLAGEROVERTIME = 9,
        HEAL = 10,
        DAMAGE = 11,
        STUN = 12,
        NEXTWAVE = 13,
        ENDSCREEN_STAR_UP = 14,
        FARMING_READY = 15,
        CLICK_ON_UNLOCK = 16,
        SART_GAME_SOUND = 17,
    };
    enum class MusicType { Menu = 0, Level = 1, LevelWon = 2, LevelLost = 3 };
    enum class HurtType { BODY = 0, ARMOR = 1, SHIELD = 2, WOODEN = 3 };
    enum class ShootType { BOW = 0, STONE = 1, STRONGSHOOT = 2, SPEAR = 3, SWORD = 4, CLUB = 5 };
    enum class DieType { DEFAULT = 0, WOODEN = 1 };

    /// The service; absent until the first one is set up, never cleared.
    static inline engine::SceneService<AudioManager> Instance;

    template <class V>
    void Reflect(V& v);

    /// Takes the role of the service and keeps its object across scene loads; a later copy removes its
    /// whole object instead.
    void Awake() override;

    /// Plays a sound of the kind at once (delay exactly 0) or after `_fDelaySec` seconds of game time,
    /// on `customSource` or, when that is absent, on the interface source.
    void OnPlaySound(SoundType soundType, engine::AudioSource* customSource, float _fDelaySec);
    /// Plays a random clip of the kind's list now; a kind without a list is a warning and plays nothing.
    void PlaySound(SoundType soundType, engine::AudioSource* customSource);
    /// Waits `fDelaySec` seconds of game time (standing still while paused), then plays the kind.
    engine::Routine PlaySoundDelayed(SoundType soundType, engine::Ref<engine::AudioSource> customSource,
                                     float fDelaySec);
    /// Plays a random hurt clip of the kind; an unknown kind plays nothing.
    void OnPlayHurtSound(HurtType hurtType, engine::AudioSource* audioSource);
    /// Plays a random shot or blow clip of the kind; an unknown kind plays nothing.
    void OnPlayShootSound(ShootType shootType, engine::AudioSource* audioSource);
    /// Plays a random death clip of the kind; an unknown kind plays nothing.
    void OnPlayDieSound(DieType dieType, engine::AudioSource* audioSource);
    /// Stops the source (the interface source when `audioSource` is absent), then plays a random clip of
    /// the list on it at a random pitch; an empty list leaves it stopped without a clip.
    void OnPlayRandomSoundFromList(const ClipList& audioClipsToPlay, engine::AudioSource* audioSource);
    /// A uniformly random clip of the list; none for an empty list.
    [[nodiscard]] std::shared_ptr<engine::AudioClip> RandomChooseClip(const ClipList& clips);
    /// Plays a random clip on a temporary "TempAudio" object that is removed after the clip's length.
    /// An empty list makes no object.
    void PlayRandomClipWithNewAudioSource(const ClipList& clips);
    /// Crossfades to the music of the type (looped for Menu and Level); any other value does nothing.
    void OnPlayMusic(MusicType musicType);
    /// Crossfades to `newClip` unless a music routine runs (then the request is dropped).
    void CrossfadeMusic(std::shared_ptr<engine::AudioClip> newClip, bool loopSound);
    /// Fades the music to silence over `fadeDuration` seconds of real time and stops it, unless a music
    /// routine runs (then the request is dropped).
    void FadeOutMusic();
    /// Starts the music's clip again and raises it from 0 to 1 over `fadeDuration` seconds of game time,
    /// unless a music routine runs (then the request is dropped).
    void FadeInMusic();

    // Editor fields, in their declared order.
    engine::Ref<engine::AudioSource> _UiAudioSource;
    engine::Ref<engine::AudioSource> _mainMusicAudioSource;
    engine::Ref<engine::AudioSource> _mainMusicAudioSourceForFading;
    std::shared_ptr<engine::AudioClip> _menuMusic, _levelMusic, _levelLostMusic, _levelWonMusic;
    ClipList _buttonClickSounds, _buttonBackSounds, _buttonDropSounds, _buttonErroorSounds, _showSounds,
        _hideSounds, _buttonClickedOnSoldier, _stationedSolider, _trainVillager, _villagerOverTime,
        _damageSound, _healSounde, _stunSound, _nextWaveSound, _starUpSound, _soundClickOnUnlock,
        _soundFarmingReady, _soundStartGame, _bowShootSound, _throwSound, _strongShootSound, _spearSound,
        _swordShootSound, _clubShootSound, _hurthootSound, _hurtArmortSound, _hurtShieldtSound,
        _hurtWoodenSound, _dieDefaultSound, _dieWoodenSound;
    engine::Vector2 m_v2PitchRange{0.0f, 0.0f};
    float fadeDuration = 1.0f;
    bool isFading = false;

private:
    engine::Routine CrossfadeRoutine(std::shared_ptr<engine::AudioClip> newClip, bool loopSound);
    engine::Routine FadeOutRoutine();
    engine::Routine FadeInRoutine();

    // Scene-wired calls pass numbers: content names the music type by its value.
    void OnPlayMusicByNumber(int musicType) { OnPlayMusic(static_cast<MusicType>(musicType)); }
    // Whether both music sources are set; logs an error naming the missing one otherwise.
    [[nodiscard]] bool HasMusicSources(const char* operation) const;
    [[nodiscard]] const ClipList* SoundList(SoundType soundType) const noexcept;
    [[nodiscard]] const ClipList* HurtList(HurtType hurtType) const noexcept;
    [[nodiscard]] const ClipList* ShootList(ShootType shootType) const noexcept;
    [[nodiscard]] const ClipList* DieList(DieType dieType) const noexcept;
};

template <class V>
void AudioManager::Reflect(V& v) {
    v("_UiAudioSource", _UiAudioSource);
    v("_mainMusicAudioSource", _mainMusicAudioSource);
    v("_mainMusicAudioSourceForFading", _mainMusicAudioSourceForFading);
    v("_menuMusic", _menuMusic);
    v("_levelMusic", _levelMusic);
    v("_levelLostMusic", _levelLostMusic);
    v("_levelWonMusic", _levelWonMusic);
    v("_buttonClickSounds", _buttonClickSounds);
    v("_buttonBackSounds", _buttonBackSounds);
    v("_buttonDropSounds", _buttonDropSounds);
    v("_buttonErroorSounds", _buttonErroorSounds);
    v("_showSounds", _showSounds);
    v("_hideSounds", _hideSounds);
    v("_buttonClickedOnSoldier", _buttonClickedOnSoldier);
    v("_stationedSolider", _stationedSolider);
    v("_trainVillager", _trainVillager);
    v("_villagerOverTime", _villagerOverTime);
    v("_damageSound", _damageSound);
    v("_healSounde", _healSounde);
    v("_stunSound", _stunSound);
    v("_nextWaveSound", _nextWaveSound);
    v("_starUpSound", _starUpSound);
    v("_soundClickOnUnlock", _soundClickOnUnlock);
    v("_soundFarmingReady", _soundFarmingReady);
    v("_soundStartGame", _soundStartGame);
    v("_bowShootSound", _bowShootSound);
    v("_throwSound", _throwSound);
    v("_strongShootSound", _strongShootSound);
    v("_spearSound", _spearSound);
    v("_swordShootSound", _swordShootSound);
    v("_clubShootSound", _clubShootSound);
    v("_hurthootSound", _hurthootSound);
    v("_hurtArmortSound", _hurtArmortSound);
    v("_hurtShieldtSound", _hurtShieldtSound);
    v("_hurtWoodenSound", _hurtWoodenSound);
    v("_dieDefaultSound", _dieDefaultSound);
    v("_dieWoodenSound", _dieWoodenSound);
    v("m_v2PitchRange", m_v2PitchRange);
    v("fadeDuration", fadeDuration);
    v("isFading", isFading);
    v.Method("OnPlayMusic", &AudioManager::OnPlayMusicByNumber);
    v.Method("FadeOutMusic", &AudioManager::FadeOutMusic);
    v.Method("FadeInMusic", &AudioManager::FadeInMusic);
}

}  // namespace frontend

template <>
struct engine::EnumNames<frontend::AudioManager::SoundType> {
    using E = frontend::AudioManager::SoundType;
    static constexpr engine::EnumName<E> values[] = {
        {E::CLICK, "CLICK"},
        {E::BACK, "BACK"},
        {E::DROP, "DROP"},
        {E::ERROR, "ERROR"},
        {E::SHOW, "SHOW"},
        {E::HIDE, "HIDE"},
        {E::CLICK_SOLDIER, "CLICK_SOLDIER"},
        {E::STATIONED, "STATIONED"},
        {E::TRAININGVILLAGER, "TRAININGVILLAGER"},
        {E::VILLAGEROVERTIME, "VILLAGEROVERTIME"},
        {E::HEAL, "HEAL"},
        {E::DAMAGE, "DAMAGE"},
        {E::STUN, "STUN"},
        {E::NEXTWAVE, "NEXTWAVE"},
        {E::ENDSCREEN_STAR_UP, "ENDSCREEN_STAR_UP"},
        {E::FARMING_READY, "FARMING_READY"},
        {E::CLICK_ON_UNLOCK, "CLICK_ON_UNLOCK"},
        {E::SART_GAME_SOUND, "SART_GAME_SOUND"},
    };
};

template <>
struct engine::EnumNames<frontend::AudioManager::MusicType> {
    using E = frontend::AudioManager::MusicType;
    static constexpr engine::EnumName<E> values[] = {
        {E::Menu, "Menu"}, {E::Level, "Level"}, {E::LevelWon, "LevelWon"}, {E::LevelLost, "LevelLost"}};
};

template <>
struct engine::EnumNames<frontend::AudioManager::HurtType> {
    using E = frontend::AudioManager::HurtType;
    static constexpr engine::EnumName<E> values[] = {
        {E::BODY, "BODY"}, {E::ARMOR, "ARMOR"}, {E::SHIELD, "SHIELD"}, {E::WOODEN, "WOODEN"}};
};

template <>
struct engine::EnumNames<frontend::AudioManager::ShootType> {
    using E = frontend::AudioManager::ShootType;
    static constexpr engine::EnumName<E> values[] = {
        {E::BOW, "BOW"},     {E::STONE, "STONE"}, {E::STRONGSHOOT, "STRONGSHOOT"},
        {E::SPEAR, "SPEAR"}, {E::SWORD, "SWORD"}, {E::CLUB, "CLUB"}};
};

template <>
struct engine::EnumNames<frontend::AudioManager::DieType> {
    using E = frontend::AudioManager::DieType;
    static constexpr engine::EnumName<E> values[] = {{E::DEFAULT, "DEFAULT"}, {E::WOODEN, "WOODEN"}};
};
