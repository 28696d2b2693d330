/*
 * Checks the routes by which a sound request reaches the audio manager from outside it: an event
 * in an emitted list, a component that can play at its start, and a button wired up in scene
 * content. The tests emit, step or click, then read the audio system's play history to see which
 * source played which clip. Both routes look the manager up through the shared
 * AudioManager::Instance, so the later tests also cover its absence, its survival across scene
 * loads and its construction from JSON.
 */
#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/Events/Utility.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/testing/CodeScenes.h"
#include "engine/ui/Button.h"
#include "frontend/OnPlaySoundEvent.h"
#include "frontend/PlayAudioFromManager.h"
#include "tests/frontend/AudioRig.h"

namespace frontend::testing {

/// A designer's event list on a scene object, as emitters hold one.
class AudioTestEventHolder final : public engine::Component {
public:
    // The key given here is the name under which scene content supplies the list, as the "Panel"
    // object in the last test does.
    template <class V>
    void Reflect(V& v) {
        v("events", events);
    }
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> events;
};
// Registration lets the content loader build this component from the "type" string in a scene
// file.
GW_REGISTER_COMPONENT(AudioTestEventHolder);

namespace {

using VeskEngine::Events::EventList;
using VeskEngine::Events::IEvent;
using VeskEngine::Events::Utility;

// Builds one list entry. The list takes ownership of the event, while the source stays owned by
// its scene object; a null source sends the sound to the interface source.
std::unique_ptr<OnPlaySoundEvent> SoundEvent(SoundType type, AudioSource* source, float delay) {
    auto event = std::make_unique<OnPlaySoundEvent>();
    event->_soundType = type;
    event->_source = source;
    event->m_fDelaySec = delay;
    return event;
}

using FrontEnds = AudioTest;

// The two entries differ in both respects that matter: one has its own source and no delay, the
// other has no source and waits 0.5 s.
TEST_F(FrontEnds, TheSoundEventAsksTheServiceWithItsSourceAndDelay) {
    manager._stationedSolider = {MakeClip("stationed")};
    manager._hideSounds = {MakeClip("hide")};
    AudioSource& figure = world.Create("Figure").AddComponent<AudioSource>();
    EventList<IEvent> list;
    list.push_back(SoundEvent(SoundType::STATIONED, &figure, 0));
    list.push_back(SoundEvent(SoundType::HIDE, nullptr, 0.5f));

    // The entry with delay 0 plays inside this call, so the history holds one record before a
    // single frame has run.
    Utility::Emit(&figure.GetTransform(), list);
    ASSERT_EQ(History().size(), 1u);
    EXPECT_EQ(History()[0].source.Get(), &figure);
    EXPECT_EQ(History()[0].clip, "stationed");
    // 0.6 s is enough for the 0.5 s delay to run out, with a few frames to spare.
    world.RunFor(0.6);
    ASSERT_EQ(History().size(), 2u);
    EXPECT_EQ(History()[1].source.Get(), rig.ui);
    EXPECT_EQ(History()[1].clip, "hide");
}

TEST_F(FrontEnds, TheComponentPlaysAtItsStartOnlyWhenAskedAndOnEveryCall) {
    manager._starUpSound = {MakeClip("star")};
    auto& silent = world.Create("Stars").AddComponent<PlayAudioFromManager>();
    silent._onStart = false;
    silent._soundType = SoundType::ENDSCREEN_STAR_UP;
    auto& loud = world.Create("Start").AddComponent<PlayAudioFromManager>();
    loud._soundType = SoundType::ENDSCREEN_STAR_UP;
    EXPECT_TRUE(loud._onStart) << "on by default";
    // Components start during this step, so the history stays empty until here, and the silent one
    // must add nothing to it.
    world.Step();
    ASSERT_EQ(History().size(), 1u) << "only the one set to play at its start";

    // Two calls in the same frame give two records, as _onStart governs the automatic play alone
    // and not direct calls.
    silent.OnPlayAudio();
    silent.OnPlayAudio();
    ASSERT_EQ(History().size(), 3u);
    EXPECT_EQ(History().back().source.Get(), rig.ui);
    EXPECT_EQ(History().back().clip, "star");
}

// Uses plain TEST with its own world because the AudioTest fixture brings a manager, and this case
// needs none to exist.
TEST(FrontEndsWithoutService, BothWarnAndTheListGoesOn) {
    engine::testing::World world;
    ASSERT_FALSE(AudioManager::Instance) << "the service of an earlier test is gone with its world";
    Object& panel = world.Create("Panel");
    EventList<IEvent> list;
    list.push_back(SoundEvent(SoundType::CLICK, nullptr, 0));
    list.push_back(SoundEvent(SoundType::DROP, nullptr, 0));
    Utility::Emit(&panel.GetTransform(), list);
    int warnings = 0;
    // Counts exact matches rather than asking whether the line was logged: a list that stopped at
    // its first entry would give 1, not 2.
    for (const engine::LogEntry& e : world.LogLines())
        if (e.level == LogLevel::Warning &&
            e.message == "OnPlaySoundEvent: no AudioManager, so the sound was not played")
            ++warnings;
    EXPECT_EQ(warnings, 2) << "every entry ran: " << world.Problems();

    panel.AddComponent<PlayAudioFromManager>();
    world.Step();
    EXPECT_TRUE(world.Logged(LogLevel::Warning,
                             "PlayAudioFromManager: no AudioManager, so the sound was not played"));
    EXPECT_FALSE(world.Logged(LogLevel::Error, "")) << world.Problems();
}

// The first manager moves to the kept scene and stays the instance; a manager arriving with a
// later scene removes its own object, children included.
TEST(AudioService, TheFirstServiceOutlivesSceneLoadsAndLaterCopiesRemoveTheirObject) {
    engine::testing::CodeScenes scenes;
    // The references turn false once their manager is destroyed, which is how the test sees that a
    // copy is gone. Index 0 is the first map load, 1 the level, 2 the second map load.
    std::vector<engine::Ref<AudioManager>> built;  // every manager the scenes made, in load order
    // Returns a scene factory that runs anew at each load, so loading "map" twice builds two
    // separate service trees. The clip name differs per scene, which reveals whose manager
    // answered a request.
    auto withService = [&built](const char* showClip, const char* other) {
        return [&built, showClip, other] {
            ServiceTree tree = BuildService("Audio");
            tree.manager->_showSounds = {MakeClip(showClip)};
            built.emplace_back(tree.manager);
            std::vector<std::unique_ptr<Object>> roots;
            roots.push_back(std::move(tree.root));
            auto menu = Object::Make(other);
            menu->AddComponent<PlayAudioFromManager>()._soundType = SoundType::SHOW;
            roots.push_back(std::move(menu));
            return roots;
        };
    };
    scenes.Add("map", withService("map service show", "Map"));
    scenes.Add("level", withService("level copy show", "Menu"));
    engine::testing::World world;
    engine::Engine& engine = world.GetEngine();
    engine.SetSceneSource(&scenes);
    std::string error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    world.Step();

    ASSERT_EQ(built.size(), 1u);
    // Held by value because later loads append to the vector, which may move its elements.
    const engine::Ref<AudioManager> first = built[0];
    ASSERT_EQ(AudioManager::Instance.Get(), first.Get());
    EXPECT_EQ(first->GetObject().GetScene(), &engine.KeptScene());
    ASSERT_FALSE(engine::AudioSystem::Get().History().empty());
    EXPECT_EQ(engine::AudioSystem::Get().History().back().clip, "map service show");

    // Music and a temporary sound are under way when the level loads.
    first->OnPlayMusic(MusicType::Menu);
    // The clip lasts 5 s and only about half a second passes before the load, so the object's
    // later absence comes from the scene change and not from the clip ending.
    first->PlayRandomClipWithNewAudioSource({MakeClip("gate power", 5.0f)});
    world.RunFor(0.5);
    engine.LoadScene(1);
    world.Step();
    world.Step();

    ASSERT_EQ(built.size(), 2u);
    EXPECT_FALSE(built[1]) << "the copy removed its whole object";
    EXPECT_EQ(engine.ActiveScene().Find("Audio"), nullptr);
    EXPECT_EQ(engine.ActiveScene().Find("TempAudio"), nullptr) << "the temporary sound went with its scene";
    EXPECT_EQ(engine.FindObjectsOfType<AudioManager>(true).size(), 1u);
    EXPECT_EQ(AudioManager::Instance.Get(), first.Get());
    // Had the level's own copy answered, the name here would be "level copy show".
    EXPECT_EQ(engine::AudioSystem::Get().History().back().clip, "map service show")
        << "the level's start asked the first service";

    // With the 0.5 s before the load and the steps since, this passes the end of the one-second
    // fade. No music was playing at its start, so the main source rises to the second source's
    // 0.6.
    world.RunFor(0.6);
    EXPECT_FALSE(first->isFading) << "the fade went on across the load";
    EXPECT_EQ(first->_mainMusicAudioSource->volume, 0.6f);
    EXPECT_EQ(first->_mainMusicAudioSource->clip->Name(), "menu");

    engine.LoadScene(0);  // back to the map: its copy goes too
    world.Step();
    world.Step();
    ASSERT_EQ(built.size(), 3u);
    EXPECT_FALSE(built[2]);
    EXPECT_EQ(AudioManager::Instance.Get(), first.Get());
    EXPECT_TRUE(first->_mainMusicAudioSource->IsPlaying());
    EXPECT_EQ(world.Problems(), "");
}

// Content names every field, enum value and wired method as the editor does.
TEST(AudioContent, AServiceSceneLoadsByTheEditorsNames) {
    // All content lives in memory, so the scene, its clips and the build list need no files on
    // disk.
    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("build.json", R"({"scenes": ["scenes/map"]})");
    files->Add("assets/audio/show.json", R"({"type": "AudioClip", "length": 0.3})");
    files->Add("assets/audio/drop.json", R"({"type": "AudioClip", "length": 0.2})");
    files->Add("assets/audio/won.json", R"({"type": "AudioClip", "length": 60})");
    // The volumes 0.5 and 0.25 and the fade of 0.5 s differ from the values in the other tests, so
    // the checks below show that they came from this text. Panel has an AudioSource of its own,
    // yet its PlayAudioFromManager must still use the interface source.
    files->Add("scenes/map.json", R"({"objects": [
      {"name": "Audio",
       "components": [{"type": "AudioManager",
         "_UiAudioSource": {"object": "Audio/UI", "component": "AudioSource"},
         "_mainMusicAudioSource": {"object": "Audio/Music", "component": "AudioSource"},
         "_mainMusicAudioSourceForFading": {"object": "Audio/MusicFade", "component": "AudioSource"},
         "_levelWonMusic": {"asset": "audio/won"},
         "_showSounds": [{"asset": "audio/show"}],
         "_buttonDropSounds": [{"asset": "audio/drop"}],
         "m_v2PitchRange": [0.95, 1.05],
         "fadeDuration": 0.5}],
       "children": [
         {"name": "UI", "components": [{"type": "AudioSource"}]},
         {"name": "Music", "components": [{"type": "AudioSource", "volume": 0.5}]},
         {"name": "MusicFade", "components": [{"type": "AudioSource", "volume": 0.25}]}]},
      {"name": "Panel",
       "components": [
         {"type": "AudioSource"},
         {"type": "PlayAudioFromManager", "_soundType": "SHOW"},
         {"type": "AudioTestEventHolder", "events": [
           {"type": "OnPlaySoundEvent", "_soundType": "DROP",
            "_source": {"object": "Panel", "component": "AudioSource"}, "m_fDelaySec": 0}]},
         {"type": "Button", "onClick": [
           {"object": "Audio", "component": "AudioManager", "method": "OnPlayMusic", "argument": 2}]}]}
    ]})");
    engine::ContentLoader loader(files);
    engine::testing::World world;
    ASSERT_FALSE(loader.LoadBuildList());
    world.GetEngine().SetSceneSource(&loader);
    std::string error;
    // Index 0 is the single entry of the build list, "scenes/map".
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    world.Step();

    // A reference, so plays made further down show up in it without fetching it again.
    const auto& history = engine::AudioSystem::Get().History();
    ASSERT_EQ(history.size(), 1u) << world.Problems();
    EXPECT_EQ(history[0].clip, "show");
    EXPECT_EQ(history[0].object, "UI");
    EXPECT_GE(history[0].pitch, 0.95f);
    EXPECT_LE(history[0].pitch, 1.05f);

    Object* panel = world.GetEngine().ActiveScene().Find("Panel");
    ASSERT_NE(panel, nullptr);
    Utility::Emit(&panel->GetTransform(), panel->GetComponent<AudioTestEventHolder>()->events);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].clip, "drop");
    EXPECT_EQ(history[1].source.Get(), panel->GetComponent<AudioSource>());

    panel->GetComponent<engine::Button>()->Click();  // wired to the won music by its number
    // Neither music source was playing before the click, so the new clip goes on the main source.
    AudioSource* music = AudioManager::Instance->_mainMusicAudioSource.Get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_EQ(music->clip->Name(), "won");
    EXPECT_FALSE(music->loop);
    // The fade lasts 0.5 s here, so 0.6 s completes it; with the one-second fade of the other
    // tests it would still be rising.
    world.RunFor(0.6);
    EXPECT_EQ(music->volume, 0.25f) << "a half-second fade up to the second source's volume";
    EXPECT_EQ(world.Problems(), "");
}

}  // namespace
}  // namespace frontend::testing
