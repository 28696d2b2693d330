// The shipped game's sound, end to end: every scene carries the audio service and the value store, every
// clip the service names is a generated file that the window build's mixer plays, and the shipped level
// is heard from its start panel to its win; the map's music starts and the service goes on into the level.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/match/GameManager.h"
#include "battle/match/MenuManager.h"
#include "battle/units/BaseUnit.h"
#include "battle/units/GateUnit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "frontend/AudioManager.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using engine::testing::World;
using frontend::AudioManager;
using Played = engine::AudioSystem::Played;
using VeskValueSystem::GlobalSettings;

constexpr double kFrame = 0.0625;  // sums of sixteenths are exact
constexpr double kTimeLimit = 300.0;
constexpr float kMusicVolume = 0.6f;  // both music sources in the shipped scenes
// The units of the defence stationed on the level's figures from the start.
constexpr const char* kDefence[] = {"Crossbow Tower", "Swordsman"};

/// Every clip field of the service, by its name in content, found through the service's own field list
/// so that a list added to the service later is checked as well.
struct ServiceClips {
    std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> music;
    std::vector<std::pair<std::string, frontend::ClipList>> lists;

    void operator()(const char* name, std::shared_ptr<AudioClip>& clip) { music.emplace_back(name, clip); }
    void operator()(const char* name, frontend::ClipList& list) { lists.emplace_back(name, list); }
    template <class T>
    void operator()(const char* /*name*/, T& /*field*/) {}
    template <class F>
    void Method(const char* /*name*/, F /*method*/) {}

    /// Every clip with the field that names it.
    [[nodiscard]] std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> All() const {
        auto all = music;
        for (const auto& [name, list] : lists)
            for (const auto& clip : list) all.emplace_back(name, clip);
        return all;
    }
};

ServiceClips ClipsOf(AudioManager& service) {
    ServiceClips clips;
    service.Reflect(clips);
    return clips;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

/// The starts of `clip` recorded so far, oldest first.
std::vector<Played> Heard(std::string_view clip) {
    std::vector<Played> out;
    for (const Played& p : engine::AudioSystem::Get().History())
        if (p.clip == clip) out.push_back(p);
    return out;
}

bool IsDefence(const std::string& object) {
    return std::find(std::begin(kDefence), std::end(kDefence), object) != std::end(kDefence);
}

/// A world with the shipped content open and scene `index` loaded and one frame run.
struct Shipped {
    explicit Shipped(int index) {
        std::string error;
        loaded = world.OpenContent(World::ShippedContent(), error) && world.LoadScene(index, error);
        EXPECT_TRUE(loaded) << error;
        if (loaded) world.Step(kFrame);
    }

    [[nodiscard]] engine::Object* Find(std::string_view path) {
        return world.GetEngine().ActiveScene().Find(path);
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Asset(std::string_view path) {
        auto result = world.Content().LoadAsset<T>(path);
        EXPECT_TRUE(result.Ok()) << result.error;
        return result.value;
    }

    World world;
    bool loaded = false;
};

TEST(ShippedSound, EverySceneHoldsTheAudioServiceAndTheValueStoreTheGameReads) {
    engine::ContentLoader build(World::ShippedContent());
    ASSERT_FALSE(build.LoadBuildList());
    ASSERT_GE(build.SceneCount(), 2) << "the map and a level";
    std::set<std::string> storeNames;
    for (int index = 0; index < build.SceneCount(); ++index) {
        SCOPED_TRACE(build.ScenePath(index));
        Shipped scene(index);
        ASSERT_TRUE(scene.loaded);
        engine::Engine& engine = scene.world.GetEngine();

        // The audio service, with its three sources on its own object, so they go on with it.
        const auto services = engine.FindObjectsOfType<AudioManager>();
        ASSERT_EQ(services.size(), 1u) << "no audio service: the scene would play no sound at all";
        AudioManager& service = *services.front();
        EXPECT_TRUE(AudioManager::Instance.Is(service));
        const engine::Ref<AudioSource> sources[] = {service._UiAudioSource, service._mainMusicAudioSource,
                                                    service._mainMusicAudioSourceForFading};
        for (const auto& source : sources) {
            ASSERT_TRUE(source);
            EXPECT_EQ(&source->GetObject().Root(), &service.GetObject());
        }
        EXPECT_NE(sources[1].Get(), sources[2].Get()) << "a crossfade needs two music sources";
        EXPECT_GT(service.m_v2PitchRange.x, 0.0f) << "a pitch of 0 silences every effect";
        EXPECT_LE(service.m_v2PitchRange.x, service.m_v2PitchRange.y);

        // A clip for every kind it can be asked for, each from a sound file.
        const ServiceClips clips = ClipsOf(service);
        EXPECT_EQ(clips.music.size(), 4u) << "menu, level, won and lost";
        for (const auto& [field, clip] : clips.music) EXPECT_TRUE(clip) << field;
        for (const auto& [field, list] : clips.lists) EXPECT_FALSE(list.empty()) << field;
        for (const auto& [field, clip] : clips.All()) {
            ASSERT_TRUE(clip) << field;
            EXPECT_FALSE(clip->file.empty()) << field << ": " << clip->Name() << " would be a plain tone";
        }

        // The value store, with a value for every key a unit of the scene reads: no shield, no bonus.
        ASSERT_TRUE(GlobalSettings::Instance) << "no value store: shields and gate bonuses read nothing";
        GlobalSettings& store = *GlobalSettings::Instance;
        storeNames.insert(store.GetObject().Name());
        const auto units = engine.FindObjectsOfType<battle::BaseUnit>(true);
        for (battle::BaseUnit* unit : units) {
            SCOPED_TRACE(unit->GetObject().Name());
            ASSERT_TRUE(unit->m_bShieldValue) << "every unit of ours honours the shield";
            EXPECT_TRUE(store.HasKey(unit->m_bShieldValue));
            EXPECT_FALSE(store.GetValue(unit->m_bShieldValue));
            if (auto* gate = dynamic_cast<battle::GateUnit*>(unit)) {
                ASSERT_TRUE(gate->_healthBonus);
                EXPECT_TRUE(store.HasKey(gate->_healthBonus));
                EXPECT_EQ(store.GetValue(gate->_healthBonus), 0);
            }
        }
        EXPECT_EQ(scene.world.Problems(), "");
    }
    // Saved values are keyed by the store's object name: one name, or a value saved on the map is not
    // found in the level.
    EXPECT_EQ(storeNames.size(), 1u);
}

TEST(ShippedSound, EveryClipIsItsOwnSmallGeneratedFileOfTheLengthItsAssetGives) {
    Shipped level(1);
    ASSERT_TRUE(level.loaded);
    ASSERT_TRUE(AudioManager::Instance);
    const fs::path audioDir = World::ShippedContent() / "audio";
    std::map<std::string, std::string> kindOfFile;  // the same sound for two kinds would be one sound
    std::set<std::string> contents;
    for (const auto& [field, clip] : ClipsOf(*AudioManager::Instance).All()) {
        SCOPED_TRACE(field + ": " + clip->file);
        const auto [known, fresh] = kindOfFile.emplace(clip->file, field);
        EXPECT_TRUE(fresh) << "also the sound of " << known->second;
        if (!fresh) continue;
        const std::string bytes = ReadBytes(audioDir / clip->file);
        ASSERT_GE(bytes.size(), 44u) << "missing or not a sound file";
        EXPECT_TRUE(contents.insert(bytes).second) << "the same samples as another clip";
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(LittleEndian(bytes, 20, 2), 1u) << "PCM";
        EXPECT_EQ(LittleEndian(bytes, 22, 2), 1u) << "mono";
        EXPECT_EQ(LittleEndian(bytes, 24, 4), 22050u);
        EXPECT_EQ(LittleEndian(bytes, 34, 2), 16u) << "bits per sample";
        EXPECT_EQ(bytes.substr(36, 4), "data");
        const std::uint32_t dataBytes = LittleEndian(bytes, 40, 4);
        EXPECT_EQ(dataBytes, bytes.size() - 44);
        // A source stops its clip after the asset's length, whatever the file holds.
        EXPECT_NEAR(clip->length, dataBytes / 2 / 22050.0, 1e-5);
    }

    // The folder is committed; it stays a small part of a fresh clone.
    std::uintmax_t folderBytes = 0;
    for (const auto& entry : fs::directory_iterator(audioDir)) folderBytes += entry.file_size();
    EXPECT_LT(folderBytes, 2u * 1024 * 1024);
}

TEST(ShippedSound, TheMixerPlaysEveryClipFromItsFile) {
    // CI machines have no sound card: SDL's dummy driver mixes into nothing at the pace of a real one.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    Shipped level(1);
    ASSERT_TRUE(level.loaded);
    engine::SdlMixerBackend mixer;
    std::string error;
    // Where the game points its mixer.
    ASSERT_TRUE(mixer.Open(World::ShippedContent() / "audio", error)) << error;
    engine::AudioSystem::Get().SetOutput(&mixer);

    AudioSource& source = level.world.Create("Listener").AddComponent<AudioSource>();
    for (const auto& [field, clip] : ClipsOf(*AudioManager::Instance).All()) {
        SCOPED_TRACE(field + ": " + clip->Name());
        source.clip = clip;
        source.Play();
        const engine::SdlMixerBackend::ChannelState channel = mixer.Channel(mixer.ChannelOf(source));
        EXPECT_TRUE(channel.playing);
        EXPECT_FALSE(channel.tone) << "its file was not found, so a made-up tone plays";
        EXPECT_NEAR(channel.seconds, clip->length, 0.002);
        source.Stop();
        level.world.Step(kFrame);
    }
    engine::AudioSystem::Get().SetOutput(nullptr);
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(SoundScenario, TheShippedLevelIsHeardFromItsStartPanelToItsWin) {
    Shipped match(1);
    ASSERT_TRUE(match.loaded);
    ASSERT_TRUE(AudioManager::Instance);
    const AudioManager& service = *AudioManager::Instance;

    // Behind the start panel the level music has started on the service, held nearly silent (its fade
    // took the one frame that ran before time stopped) while time stands still.
    const std::vector<Played> levelMusic = Heard("level-music");
    ASSERT_EQ(levelMusic.size(), 1u);
    EXPECT_TRUE(levelMusic[0].loop);
    AudioSource* carrier = levelMusic[0].source.Get();
    ASSERT_NE(carrier, nullptr);
    EXPECT_TRUE(carrier == service._mainMusicAudioSource.Get() ||
                carrier == service._mainMusicAudioSourceForFading.Get());
    const float held = carrier->volume;
    EXPECT_LT(held, 0.1f * kMusicVolume);
    match.world.RunFor(2.0, kFrame);
    EXPECT_EQ(carrier->volume, held);

    // Start: the music comes up within its second of fading.
    match.Find("Canvas/Start Panel/Start")->GetComponent<engine::Button>()->Click();
    match.world.RunFor(1.5, kFrame);
    EXPECT_TRUE(carrier->IsPlaying());
    EXPECT_EQ(carrier->volume, kMusicVolume);

    while (!battle::GameManager::Instance->MatchIsOver() && engine::Time::GameTime() < kTimeLimit)
        match.world.Step(kFrame);
    ASSERT_TRUE(battle::GameManager::Instance->MatchIsOver()) << "no result within " << kTimeLimit << " s";
    ASSERT_TRUE(match.Find("Keep")) << "the shipped defence should win";

    // The battle was heard: the towers' shots, the raiders' blows, hits and deaths, each on its own source.
    struct Kind {
        const char* clip;
        bool fromDefence;  // played by our towers and soldiers rather than by the raiders
    };
    for (const Kind& kind : {Kind{"shoot-bow", true}, Kind{"shoot-sword", false}, Kind{"hurt-body", false},
                             Kind{"die-default", false}}) {
        SCOPED_TRACE(kind.clip);
        const std::vector<Played> heard = Heard(kind.clip);
        const auto byKind = std::count_if(heard.begin(), heard.end(), [&](const Played& p) {
            return IsDefence(p.object) == kind.fromDefence;
        });
        EXPECT_GT(byKind, 0);
        for (const Played& p : heard) {
            EXPECT_NE(p.object, "UI") << "a sound of the field fell back on the interface source";
            EXPECT_GE(p.pitch, service.m_v2PitchRange.x);
            EXPECT_LE(p.pitch, service.m_v2PitchRange.y);
        }
    }

    // The win music, once and not looped, from the last enemy's death on.
    const std::vector<Played> won = Heard("level-won-music");
    ASSERT_EQ(won.size(), 1u);
    EXPECT_FALSE(won[0].loop);
    for (const Played& death : Heard("die-default")) EXPECT_LE(death.gameTime, won[0].gameTime);
    EXPECT_EQ(Heard("level-music").size(), 1u) << "the level's loop ran through without a restart";
    EXPECT_TRUE(Heard("level-lost-music").empty());
    match.world.RunFor(1.5, kFrame);
    AudioSource* winner = won[0].source.Get();
    ASSERT_NE(winner, nullptr);
    EXPECT_TRUE(winner->IsPlaying());
    EXPECT_EQ(winner->clip->Name(), "level-won-music");
    EXPECT_EQ(winner->volume, kMusicVolume);
    const bool levelStillHeard = (service._mainMusicAudioSource->IsPlaying() &&
                                  service._mainMusicAudioSource->clip->Name() == "level-music") ||
                                 (service._mainMusicAudioSourceForFading->IsPlaying() &&
                                  service._mainMusicAudioSourceForFading->clip->Name() == "level-music");
    EXPECT_FALSE(levelStillHeard) << "the level's loop under the win music";
    EXPECT_EQ(match.world.Problems(), "");
}

TEST(SoundScenario, TheMapStartsItsMusicAndTheServiceGoesOnIntoTheLevelAndBack) {
    Shipped map(0);
    ASSERT_TRUE(map.loaded);
    ASSERT_TRUE(AudioManager::Instance);
    const engine::Ref<AudioManager> service = AudioManager::Instance.Get();

    // The menu music, looped, on the service's main music source.
    const std::vector<Played> menu = Heard("menu-music");
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_TRUE(menu[0].loop);
    EXPECT_EQ(menu[0].source.Get(), service->_mainMusicAudioSource.Get());
    map.world.RunFor(3.0, kFrame);
    EXPECT_TRUE(service->_mainMusicAudioSource->IsPlaying());
    EXPECT_EQ(service->_mainMusicAudioSource->volume, kMusicVolume);

    // The map's value store, with the game's values at their starting points.
    ASSERT_TRUE(GlobalSettings::Instance);
    const engine::Ref<GlobalSettings> mapStore = GlobalSettings::Instance.Get();
    const auto shield = map.Asset<VeskValueSystem::BooleanValueData>("values/ShieldEffectActive");
    const auto bonus = map.Asset<VeskValueSystem::IntegerValueData>("values/GateHealthBonus");
    ASSERT_TRUE(shield && bonus);
    EXPECT_FALSE(shield->saveInPrefs) << "a shield left on would protect the next level for good";
    EXPECT_FALSE(GlobalSettings::Instance->GetValue(shield));
    EXPECT_EQ(GlobalSettings::Instance->GetValue(bonus), 0);

    // Into the level: its own copy of the service removes itself, the map's plays the level music.
    map.world.GetEngine().LoadScene(1);
    map.world.Step(kFrame);
    map.world.Step(kFrame);
    EXPECT_EQ(map.world.GetEngine().FindObjectsOfType<AudioManager>().size(), 1u);
    ASSERT_TRUE(service);
    EXPECT_TRUE(AudioManager::Instance.Is(*service));
    const std::vector<Played> level = Heard("level-music");
    ASSERT_EQ(level.size(), 1u);
    ASSERT_TRUE(level[0].source);
    EXPECT_EQ(&level[0].source->GetObject().Root(), &service->GetObject());
    // The value store is the level's own: the map's went with the map.
    EXPECT_FALSE(mapStore);
    ASSERT_TRUE(GlobalSettings::Instance);
    EXPECT_FALSE(GlobalSettings::Instance->GetValue(shield));

    // Back to the map through the pause menu: still the one service.
    battle::MenuManager::Instance->LoadMap();
    map.world.Step(kFrame);
    map.world.Step(kFrame);
    ASSERT_EQ(map.world.GetEngine().ActiveScene().BuildIndex(), 0);
    EXPECT_EQ(map.world.GetEngine().FindObjectsOfType<AudioManager>().size(), 1u);
    EXPECT_TRUE(AudioManager::Instance.Is(*service));
    EXPECT_EQ(Heard("menu-music").size(), 1u) << "the leaving copy played nothing";
    EXPECT_EQ(map.world.Problems(), "");
}

}  // namespace
