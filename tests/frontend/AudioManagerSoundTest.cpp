/*
 * Checks the manager's sound effects: which clip list each kind draws from, which source plays it,
 * how delays and random choice work, and what happens when a list or source is missing. A request
 * names a kind and optionally a source, with null falling back to the interface source, and a play
 * cuts whatever that source was playing. PlayRandomClipWithNewAudioSource differs in creating an
 * object of its own for each sound. Tests look at the source directly or at the play history,
 * which keeps a record even of a sound cut in the same frame.
 */
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "tests/frontend/AudioRig.h"

namespace frontend::testing {
namespace {

using SoundTest = AudioTest;

// A new kind of sound needs a row in the table below, or its link to a list goes unchecked.
TEST_F(SoundTest, EveryKindPlaysItsOwnListOnTheRightSource) {
    using Play = std::function<void(AudioManager&, AudioSource*)>;
    // This adapter and the three after it give the manager's differing methods one signature, so
    // that a single loop can run every row. The kind is captured by value, as the parameter is
    // gone by the time the inner function runs.
    auto sound = [](SoundType t) -> Play {
        return [t](AudioManager& m, AudioSource* s) { m.OnPlaySound(t, s, 0); };
    };
    auto hurt = [](HurtType t) -> Play {
        return [t](AudioManager& m, AudioSource* s) { m.OnPlayHurtSound(t, s); };
    };
    auto shoot = [](ShootType t) -> Play {
        return [t](AudioManager& m, AudioSource* s) { m.OnPlayShootSound(t, s); };
    };
    auto die = [](DieType t) -> Play {
        return [t](AudioManager& m, AudioSource* s) { m.OnPlayDieSound(t, s); };
    };
    struct Case {
        // Serves as the name of the clip put in the list as well, so a wrong list shows up by name
        // in the failure message.
        const char* list;
        // A pointer to member lets the row fill its list on whichever manager the fixture made.
        ClipList AudioManager::*field;
        Play play;
        bool onOwnSource;  // units, towers and enemies pass the source on their own object
    };
    // Each of the four methods has at least one row with its own source and one with null, for
    // instance SHIELD, SPEAR and the wooden death, so the fallback is covered for all of them.
    const Case cases[] = {
        {"_buttonClickSounds", &AudioManager::_buttonClickSounds, sound(SoundType::CLICK), false},
        {"_buttonBackSounds", &AudioManager::_buttonBackSounds, sound(SoundType::BACK), false},
        {"_buttonDropSounds", &AudioManager::_buttonDropSounds, sound(SoundType::DROP), false},
        {"_buttonErroorSounds", &AudioManager::_buttonErroorSounds, sound(SoundType::ERROR), false},
        {"_showSounds", &AudioManager::_showSounds, sound(SoundType::SHOW), false},
        {"_hideSounds", &AudioManager::_hideSounds, sound(SoundType::HIDE), false},
        {"_buttonClickedOnSoldier", &AudioManager::_buttonClickedOnSoldier, sound(SoundType::CLICK_SOLDIER),
         false},
        {"_stationedSolider", &AudioManager::_stationedSolider, sound(SoundType::STATIONED), true},
        {"_trainVillager", &AudioManager::_trainVillager, sound(SoundType::TRAININGVILLAGER), false},
        {"_villagerOverTime", &AudioManager::_villagerOverTime, sound(SoundType::VILLAGEROVERTIME), false},
        {"_healSounde", &AudioManager::_healSounde, sound(SoundType::HEAL), false},
        {"_damageSound", &AudioManager::_damageSound, sound(SoundType::DAMAGE), false},
        {"_stunSound", &AudioManager::_stunSound, sound(SoundType::STUN), false},
        {"_nextWaveSound", &AudioManager::_nextWaveSound, sound(SoundType::NEXTWAVE), false},
        {"_starUpSound", &AudioManager::_starUpSound, sound(SoundType::ENDSCREEN_STAR_UP), false},
        {"_soundFarmingReady", &AudioManager::_soundFarmingReady, sound(SoundType::FARMING_READY), false},
        {"_soundClickOnUnlock", &AudioManager::_soundClickOnUnlock, sound(SoundType::CLICK_ON_UNLOCK), false},
        {"_soundStartGame", &AudioManager::_soundStartGame, sound(SoundType::SART_GAME_SOUND), false},
        {"_hurthootSound", &AudioManager::_hurthootSound, hurt(HurtType::BODY), true},
        {"_hurtArmortSound", &AudioManager::_hurtArmortSound, hurt(HurtType::ARMOR), true},
        {"_hurtShieldtSound", &AudioManager::_hurtShieldtSound, hurt(HurtType::SHIELD), false},
        {"_hurtWoodenSound", &AudioManager::_hurtWoodenSound, hurt(HurtType::WOODEN), true},
        {"_bowShootSound", &AudioManager::_bowShootSound, shoot(ShootType::BOW), true},
        {"_throwSound", &AudioManager::_throwSound, shoot(ShootType::STONE), true},
        {"_strongShootSound", &AudioManager::_strongShootSound, shoot(ShootType::STRONGSHOOT), true},
        {"_spearSound", &AudioManager::_spearSound, shoot(ShootType::SPEAR), false},
        {"_swordShootSound", &AudioManager::_swordShootSound, shoot(ShootType::SWORD), true},
        {"_clubShootSound", &AudioManager::_clubShootSound, shoot(ShootType::CLUB), true},
        {"_dieDefaultSound", &AudioManager::_dieDefaultSound, die(DieType::DEFAULT), true},
        {"_dieWoodenSound", &AudioManager::_dieWoodenSound, die(DieType::WOODEN), false},
    };
    // All lists are filled before the first play, so a kind wired to another's list plays a clip
    // with the wrong name instead of merely staying silent.
    for (const Case& c : cases) manager.*c.field = {MakeClip(c.list, 0.5f)};
    AudioSource& unit = world.Create("Unit").AddComponent<AudioSource>();

    for (const Case& c : cases) {
        // Both sources are stopped first; otherwise a sound left from the previous row could pass
        // for this one's, or make the silent source look busy.
        unit.Stop();
        rig.ui->Stop();
        c.play(manager, c.onOwnSource ? &unit : nullptr);
        AudioSource& expected = c.onOwnSource ? unit : *rig.ui;
        AudioSource& other = c.onOwnSource ? *rig.ui : unit;
        ASSERT_TRUE(expected.IsPlaying()) << c.list;
        ASSERT_NE(expected.clip, nullptr) << c.list;
        EXPECT_EQ(expected.clip->Name(), c.list);
        EXPECT_FALSE(other.IsPlaying()) << c.list;
    }
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(SoundTest, AnUnknownSoundTypeIsAWarningAndOtherUnknownKindsAreSilent) {
    // One list has a clip, so an unknown value that fell through to the click sound would leave a
    // record in the history.
    manager._buttonClickSounds = {MakeClip("click")};
    manager.OnPlaySound(static_cast<SoundType>(42), nullptr, 0);
    EXPECT_TRUE(LoggedExactly(LogLevel::Warning, "AudioManager: SoundType not implemented: 42"))
        << world.Problems();
    EXPECT_TRUE(History().empty());

    // Drops the warning just checked, so that the empty log below speaks for the three calls that
    // follow alone.
    world.ClearLog();
    AudioSource& unit = world.Create("Unit").AddComponent<AudioSource>();
    manager.OnPlayHurtSound(static_cast<HurtType>(4), &unit);
    manager.OnPlayShootSound(static_cast<ShootType>(-1), &unit);
    manager.OnPlayDieSound(static_cast<DieType>(2), nullptr);
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(world.LogLines().empty()) << world.Problems();
}

TEST_F(SoundTest, EachSoundCutsTheOneOnItsOwnSourceOnly) {
    manager._buttonClickSounds = {MakeClip("click")};
    manager._buttonDropSounds = {MakeClip("drop")};
    manager._bowShootSound = {MakeClip("bow")};
    AudioSource& tower = world.Create("Tower").AddComponent<AudioSource>();

    manager.OnPlayShootSound(ShootType::BOW, &tower);
    manager.OnPlaySound(SoundType::CLICK, nullptr, 0);
    manager.OnPlaySound(SoundType::DROP, nullptr, 0);  // the same frame
    // The click has a record although the drop replaced it before a frame ran: the history counts
    // starts, not what could be heard.
    ASSERT_EQ(History().size(), 3u);
    EXPECT_EQ(rig.ui->clip->Name(), "drop") << "only the second interface sound is heard";
    EXPECT_TRUE(rig.ui->IsPlaying());
    EXPECT_TRUE(tower.IsPlaying()) << "a sound on another source goes on";
    EXPECT_EQ(tower.clip->Name(), "bow");

    // Moves the shot's playback away from zero, so that the zero after the second shot proves a
    // restart.
    world.RunFor(0.2);
    manager.OnPlayShootSound(ShootType::BOW, &tower);
    EXPECT_EQ(tower.PlaybackTime(), 0.0f) << "a new shot restarts the source";
}

TEST_F(SoundTest, ClipAndPitchAreDrawnAtRandomFromTheEngineSource) {
    const ClipList clips = {MakeClip("a"), MakeClip("b"), MakeClip("c")};
    manager._buttonClickSounds = clips;
    manager.m_v2PitchRange = {0.9f, 1.1f};
    // No frame needs to run between plays, as a delay of 0 sets the clip and pitch inside the
    // call.
    auto play60 = [&] {
        std::vector<std::pair<std::string, float>> plays;
        for (int i = 0; i < 60; ++i) {
            manager.OnPlaySound(SoundType::CLICK, nullptr, 0);
            plays.emplace_back(rig.ui->clip->Name(), rig.ui->pitch);
        }
        return plays;
    };
    // A fixed seed makes the draws the same on every run, so the checks on spread below cannot
    // fail by chance from time to time.
    world.GetEngine().GetRandom().Seed(7);
    const auto first = play60();

    std::map<std::string, int> seen;
    std::map<float, int> pitches;
    for (const auto& [clip, pitch] : first) {
        ++seen[clip];
        ++pitches[pitch];
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.1f);
    }
    EXPECT_EQ(seen.size(), 3u) << "the last clip of the list comes up too";
    // Leaves room for equal floats among the 60 draws, while a pitch taken from a few fixed steps
    // would still fail.
    EXPECT_GT(pitches.size(), 30u) << "a pitch of its own for nearly every play";

    // Back to the same state: any draw from another generator, or an extra draw in one of the
    // runs, would make the two sequences differ.
    world.GetEngine().GetRandom().Seed(7);
    EXPECT_EQ(play60(), first) << "the game's one random source decides: the same seed, the same sounds";

    // With equal bounds the range has a single value, and 1.25 is exact in a float, so it can be
    // compared directly.
    manager.m_v2PitchRange = {1.25f, 1.25f};
    manager.OnPlaySound(SoundType::CLICK, nullptr, 0);
    EXPECT_EQ(rig.ui->pitch, 1.25f);
}

// The old sound is stopped and its clip cleared before the empty list matters, so asking for a
// kind without clips still silences the source. That is no error, and nothing is logged.
TEST_F(SoundTest, AnEmptyListLeavesTheSourceStoppedWithoutAClip) {
    manager._buttonClickSounds = {MakeClip("click")};
    manager.OnPlaySound(SoundType::CLICK, nullptr, 0);
    ASSERT_TRUE(rig.ui->IsPlaying());
    manager.OnPlaySound(SoundType::BACK, nullptr, 0);  // no clips for BACK
    EXPECT_FALSE(rig.ui->IsPlaying()) << "the running sound is cut";
    EXPECT_EQ(rig.ui->clip, nullptr);
    EXPECT_EQ(History().size(), 1u);
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(SoundTest, ADelayOfZeroPlaysInTheCallAndOtherDelaysWaitForGameTime) {
    manager._buttonClickSounds = {MakeClip("click")};
    manager._showSounds = {MakeClip("show")};
    engine::Time::SetTimeScale(0.0f);
    world.Step();

    manager.OnPlaySound(SoundType::CLICK, nullptr, 0);
    ASSERT_EQ(History().size(), 1u) << "no delay plays at once, paused or not";

    // Asked for during the pause, so none of the 3 s that follow counts towards its 0.5 s.
    manager.OnPlaySound(SoundType::SHOW, nullptr, 0.5f);
    world.RunFor(3.0);
    EXPECT_EQ(History().size(), 1u) << "the delay stands still while the game is paused";

    engine::Time::SetTimeScale(1.0f);
    // The wait begins in effect at this moment: at 0.45 s the sound must still be pending, and at
    // 0.55 s it must have played.
    const double resumed = engine::Time::GameTime();
    world.RunFor(0.45);
    EXPECT_EQ(History().size(), 1u);
    world.RunFor(0.1);
    ASSERT_EQ(History().size(), 2u);
    EXPECT_EQ(History().back().clip, "show");
    EXPECT_EQ(History().back().source.Get(), rig.ui);
    EXPECT_GE(History().back().gameTime, resumed + 0.5);

    // A negative delay is not zero: it waits for the next frame.
    manager.OnPlaySound(SoundType::CLICK, nullptr, -1.0f);
    // Only a delay of exactly zero plays inside the call; any other value goes through the waiting
    // path, where a negative one has already run out by the next frame.
    EXPECT_EQ(History().size(), 2u);
    world.Step();
    EXPECT_EQ(History().size(), 3u);
}

TEST_F(SoundTest, ADelayedSoundKeepsItsSourceOrFallsBackWhenTheSourceIsGone) {
    manager._damageSound = {MakeClip("damage")};
    AudioSource& kept = world.Create("Kept").AddComponent<AudioSource>();
    AudioSource& lost = world.Create("Lost").AddComponent<AudioSource>();
    manager.OnPlaySound(SoundType::DAMAGE, &kept, 0.25f);
    manager.OnPlaySound(SoundType::DAMAGE, &lost, 0.25f);
    // Destroyed while its sound is pending, so the waiting request must notice the loss when its
    // time comes. The variable lost must not be used after this.
    engine::Destroy(lost.GetObject());
    world.RunFor(0.5);

    // Both sounds play, in the order they were requested; losing the source changes where the
    // sound is played, not whether it is.
    ASSERT_EQ(History().size(), 2u) << world.Problems();
    EXPECT_EQ(History()[0].source.Get(), &kept);
    EXPECT_EQ(History()[1].source.Get(), rig.ui) << "the interface source plays for a destroyed one";
    EXPECT_EQ(world.Problems(), "");
}

// Each call makes a root object named TempAudio in the active scene, with one source at volume
// 1.5, and removes it once the clip's length has passed in game time.
TEST_F(SoundTest, ATemporarySourceIsATempAudioObjectRemovedAfterTheClipInGameTime) {
    manager.m_v2PitchRange = {0.5f, 0.75f};
    // The clip lasts 2 s, so both objects must still exist at 1.9 s and be gone at 2.1 s. The wait
    // is the plain clip length, not adjusted for the pitch of 0.5 to 0.75.
    manager.PlayRandomClipWithNewAudioSource({MakeClip("gate power", 2.0f)});
    ASSERT_EQ(TempAudioCount(), 1);
    Object* temp = world.GetEngine().ActiveScene().Find("TempAudio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->Parent(), nullptr);
    EXPECT_EQ(temp->GetScene(), &world.GetEngine().ActiveScene()) << "it goes with the current scene";
    AudioSource* source = temp->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip->Name(), "gate power");
    EXPECT_EQ(source->volume, 1.5f);
    EXPECT_GE(source->pitch, 0.5f);
    EXPECT_LE(source->pitch, 0.75f);

    manager.PlayRandomClipWithNewAudioSource({MakeClip("second power", 2.0f)});
    EXPECT_EQ(TempAudioCount(), 2) << "temporary sounds do not cut each other";
    EXPECT_TRUE(source->IsPlaying());

    world.RunFor(1.9);
    EXPECT_EQ(TempAudioCount(), 2);
    // The pointers temp and source refer to the removed object after this, so nothing below reads
    // them.
    world.RunFor(0.2);
    EXPECT_EQ(TempAudioCount(), 0);

    // Removal waits for game time, so a pause keeps the object.
    engine::Time::SetTimeScale(0.0f);
    world.Step();
    manager.PlayRandomClipWithNewAudioSource({MakeClip("short", 0.1f)});
    // Twenty times the clip's length, but none of it is game time, so the removal does not come
    // due.
    world.RunFor(2.0);
    EXPECT_EQ(TempAudioCount(), 1);
    engine::Time::SetTimeScale(1.0f);
    world.RunFor(0.2);
    EXPECT_EQ(TempAudioCount(), 0);
}

TEST_F(SoundTest, ATemporarySourceWithAnEmptyListMakesNoObject) {
    // Counting roots catches a leftover object under any name, where a search for TempAudio would
    // find only that one.
    const std::size_t roots = world.GetEngine().ActiveScene().Roots().size();
    manager.PlayRandomClipWithNewAudioSource({});
    world.Step();
    EXPECT_EQ(world.GetEngine().ActiveScene().Roots().size(), roots);
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(world.Problems(), "");
}

// The failure is logged and the call returns normally. It concerns only sounds that need the
// fallback, so a request with its own source is not affected.
TEST_F(SoundTest, WithoutAnInterfaceSourceASoundIsAnErrorAndTheCallerGoesOn) {
    manager._buttonClickSounds = {MakeClip("click")};
    manager._UiAudioSource = nullptr;
    manager.OnPlaySound(SoundType::CLICK, nullptr, 0);
    EXPECT_TRUE(LoggedExactly(
        LogLevel::Error, "AudioManager: no _UiAudioSource, so a sound without its own source was not played"))
        << world.Problems();
    EXPECT_TRUE(History().empty());

    AudioSource& unit = world.Create("Unit").AddComponent<AudioSource>();
    manager.OnPlaySound(SoundType::CLICK, &unit, 0);
    EXPECT_TRUE(unit.IsPlaying()) << "a given source still plays";
}

}  // namespace
}  // namespace frontend::testing
