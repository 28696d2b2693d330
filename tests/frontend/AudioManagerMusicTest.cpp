/*
 * Checks how the manager moves music between its two sources: crossfades to a new clip, the
 * fade-out for a pause and the fade-in for a resume. Each test sets which sources play, calls the
 * manager, then runs frames and compares volumes, clips and playing states midway and after the
 * end. The isFading flag is shared by all three operations: while one runs, further requests are
 * dropped and not queued. Tests that chain operations therefore let about 1.1 s pass, so that a
 * one-second fade has ended first.
 */
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "tests/frontend/AudioRig.h"

namespace frontend::testing {
namespace {

using MusicTest = AudioTest;

// A frame's share of a one-second fade, for checks right after a fade starts.
constexpr float kOneFrame = 1.0f / 60.0f;
// Allows for one frame more or less: at full volume a frame of a one-second fade is 1/60, about
// 0.017, while two frames would be 0.033 and fail.
constexpr float kTolerance = 0.02f;

// Puts a source in the state of music already under way without going through the manager, so no
// fade starts and the guard stays clear.
void StartPlaying(AudioSource& source, const std::string& clip) {
    source.clip = MakeClip(clip);
    source.loop = true;
    source.Play();
}

// The table follows one pattern. The active source is main if it plays, otherwise the second. If
// exactly one source plays, the new clip replaces the one on it; if both or neither play, it goes
// on the source that is not active. The new clip rises to the active source's starting volume.
TEST(Crossfade, EachStartOfTheTwoSourcesGivesItsOwnFade) {
    struct Case {
        const char* name;
        bool mainPlays, secondPlays;
        bool newClipOnMain;  // which source ends up carrying the new clip
        float startVolume;   // the active source's volume when the fade starts
        bool mainPlaysAfter, secondPlaysAfter;
        float mainVolumeAfter, secondVolumeAfter;
    };
    // Main starts at 0.8, the second source at 0.6.
    const Case cases[] = {
        {"both play: true crossfade", true, true, false, 0.8f, false, true, 0.8f, 0.8f},
        {"main alone (steady state)", true, false, true, 0.8f, true, false, 0.8f, 0.6f},
        {"second alone", false, true, false, 0.6f, false, true, 0.8f, 0.6f},
        {"neither (first music)", false, false, true, 0.6f, true, false, 0.6f, 0.6f},
    };
    // Each row gets a fresh world and rig, since a finished crossfade leaves changed volumes and
    // clips behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        Rig rig(world);
        if (c.mainPlays) StartPlaying(*rig.main, "old main");
        if (c.secondPlays) StartPlaying(*rig.second, "old second");
        AudioSource& carrier = c.newClipOnMain ? *rig.main : *rig.second;
        AudioSource& other = c.newClipOnMain ? *rig.second : *rig.main;
        // Taken before the call for the comparison afterwards; it is null when the row leaves that
        // source without a clip.
        const auto otherClip = other.clip;
        const auto newClip = MakeClip("new");

        rig.manager->CrossfadeMusic(newClip, true);
        EXPECT_TRUE(rig.manager->isFading);
        EXPECT_EQ(carrier.clip, newClip) << "the new clip starts at once";
        EXPECT_TRUE(carrier.IsPlaying());
        EXPECT_TRUE(carrier.loop);
        EXPECT_EQ(carrier.PlaybackTime(), 0.0f);
        // The fade takes its first share inside the call, before any frame runs: from 0.8 that is
        // 0.8 / 60, about 0.013.
        EXPECT_NEAR(carrier.volume, c.startVolume * kOneFrame, 1e-6f) << "nearly silent";
        EXPECT_EQ(other.clip, otherClip) << "the other source keeps its clip";

        world.RunFor(0.5);
        // At 60 frames a second, 0.5 s is 30 frames, and the share taken in the call makes 31.
        // When both play, the second source is then near 0.8 * 0.517 = 0.41 and main near 0.8 *
        // 0.483 = 0.39.
        const float t = 31.0f / 60.0f;  // the first step and 30 frames
        EXPECT_NEAR(carrier.volume, c.startVolume * t, kTolerance);
        if (c.mainPlays && c.secondPlays) {
            EXPECT_NEAR(rig.main->volume, c.startVolume * (1.0f - t), kTolerance) << "main falls";
            EXPECT_TRUE(rig.main->IsPlaying()) << "the old music is still heard";
        }
        // With no music playing, the second source counts as the active one: its volume still
        // falls from 0.6 to about 0.29 at this point and is put back to 0.6 at the end.
        if (!c.mainPlays && !c.secondPlays) {
            EXPECT_NEAR(rig.second->volume, c.startVolume * (1.0f - t), kTolerance)
                << "written, though silent";
        }
        EXPECT_TRUE(rig.manager->isFading);

        // Brings the total to 1.1 s, past the end of the one-second fade.
        world.RunFor(0.6);
        EXPECT_FALSE(rig.manager->isFading);
        EXPECT_EQ(carrier.clip, newClip);
        EXPECT_EQ(rig.main->IsPlaying(), c.mainPlaysAfter);
        EXPECT_EQ(rig.second->IsPlaying(), c.secondPlaysAfter);
        // Exact comparison: the end of a fade must set the final values themselves, not leave the
        // last interpolated ones. The source that faded out gets its old volume back once it has
        // stopped.
        EXPECT_EQ(rig.main->volume, c.mainVolumeAfter);
        EXPECT_EQ(rig.second->volume, c.secondVolumeAfter);
    }
}

TEST_F(MusicTest, TheCrossfadeRunsOnGameTimeSoTheStartPanelHoldsItAndItsGuard) {
    engine::Time::SetTimeScale(0.0f);
    // A frame passes at scale zero before the request, because the fade's first share is taken
    // inside the call and the volume below must be exactly 0.
    world.Step();
    manager.OnPlayMusic(MusicType::Level);
    ASSERT_EQ(rig.main->clip, manager._levelMusic);
    world.RunFor(3.0);
    EXPECT_EQ(rig.main->volume, 0.0f) << "no game time has passed";
    EXPECT_TRUE(manager.isFading);

    manager.FadeOutMusic();  // dropped while the crossfade waits
    engine::Time::SetTimeScale(1.0f);
    // The crossfade needs its whole second of game time from here, as the 3 s spent at scale zero
    // counted for nothing.
    world.RunFor(1.1);
    EXPECT_FALSE(manager.isFading);
    EXPECT_TRUE(rig.main->IsPlaying()) << "the dropped fade-out never ran";
    EXPECT_EQ(rig.main->volume, 0.6f) << "the first music rises to the second source's volume";
}

// The fade-out must run on unscaled time, or the music would hang at its volume for as long as the
// pause lasts.
TEST_F(MusicTest, PauseFadesOutInRealTimeAndResumeRestartsTheClipUpToFullVolume) {
    StartPlaying(*rig.main, "level");
    rig.main->volume = 0.7f;
    world.RunFor(2.0);
    // Makes sure playback is well into the clip, so that the zero after the resume shows a restart
    // and not a clip that had barely begun.
    ASSERT_GT(rig.main->PlaybackTime(), 1.9f);

    // The pause menu stops game time, then asks for the fade-out.
    engine::Time::SetTimeScale(0.0f);
    world.Step();
    const double pausedAt = engine::Time::GameTime();
    manager.FadeOutMusic();
    EXPECT_TRUE(manager.isFading);
    world.RunFor(0.5);
    // 31 of 60 shares are gone, so 0.7 has fallen to about 0.34.
    EXPECT_NEAR(rig.main->volume, 0.7f * (1.0f - 31.0f / 60.0f), kTolerance);
    EXPECT_TRUE(rig.main->IsPlaying());
    world.RunFor(0.6);
    EXPECT_FALSE(rig.main->IsPlaying()) << "silent, then stopped";
    EXPECT_EQ(rig.main->volume, 0.7f) << "its volume is put back for the next start";
    EXPECT_FALSE(manager.isFading);
    EXPECT_EQ(engine::Time::GameTime(), pausedAt) << "all of it while the game stood still";

    engine::Time::SetTimeScale(1.0f);
    world.Step();
    const std::size_t before = History().size();
    manager.FadeInMusic();
    ASSERT_EQ(History().size(), before + 1);
    EXPECT_EQ(History().back().source.Get(), rig.main);
    EXPECT_TRUE(rig.main->IsPlaying());
    EXPECT_EQ(rig.main->PlaybackTime(), 0.0f) << "from the beginning of the clip";
    // The target is 1.0 whatever the volume was before, so the first share is 1/60 and not 0.7/60.
    EXPECT_NEAR(rig.main->volume, kOneFrame, 1e-6f);
    world.RunFor(0.5);
    EXPECT_NEAR(rig.main->volume, 31.0f / 60.0f, kTolerance);
    world.RunFor(0.6);
    EXPECT_EQ(rig.main->volume, 1.0f) << "full volume, not the volume before the pause";
    EXPECT_FALSE(manager.isFading);
}

// A resume that comes too early is lost for good: the fade-out finishes, and the music stays off
// until a new request.
TEST_F(MusicTest, RequestsDuringAFadeOutAreDroppedAndTheMusicStaysStopped) {
    StartPlaying(*rig.main, "level");
    world.Step();
    manager.FadeOutMusic();
    world.RunFor(0.5);
    const std::size_t before = History().size();

    manager.FadeInMusic();                           // a resume within the fade-out's second
    manager.CrossfadeMusic(MakeClip("menu"), true);  // a scene change asking for new music
    manager.OnPlayMusic(MusicType::LevelWon);
    manager.FadeOutMusic();
    EXPECT_EQ(History().size(), before) << "nothing started";
    EXPECT_EQ(rig.main->clip->Name(), "level");

    // Half a second remains of the fade-out; the rest of this time would let a queued request show
    // itself in the history.
    world.RunFor(1.0);
    EXPECT_FALSE(manager.isFading);
    EXPECT_FALSE(rig.main->IsPlaying());
    EXPECT_FALSE(rig.second->IsPlaying());
    EXPECT_EQ(History().size(), before) << "nothing was queued";
}

// FadeInMusic does not check whether the source is already playing, so running music jumps back to
// its beginning.
TEST_F(MusicTest, AFadeInWhileTheMusicPlaysStartsItAgainFromSilence) {
    StartPlaying(*rig.main, "level");
    world.RunFor(1.0);
    manager.FadeInMusic();
    EXPECT_EQ(rig.main->PlaybackTime(), 0.0f);
    EXPECT_NEAR(rig.main->volume, kOneFrame, 1e-6f);
    world.RunFor(1.1);
    EXPECT_EQ(rig.main->volume, 1.0f);
    EXPECT_TRUE(rig.main->IsPlaying());
}

// FadeOutMusic picks the source that is playing, not always main. After the crossfade that is the
// second source, now at main's former 0.8.
TEST_F(MusicTest, FadesActOnTheSecondSourceWhenItCarriesTheMusic) {
    StartPlaying(*rig.main, "old");
    StartPlaying(*rig.second, "older");
    manager.CrossfadeMusic(MakeClip("won"), false);  // a true crossfade leaves the music on the second source
    world.RunFor(1.1);
    ASSERT_FALSE(rig.main->IsPlaying());
    ASSERT_TRUE(rig.second->IsPlaying());

    manager.FadeOutMusic();
    world.RunFor(1.1);
    EXPECT_FALSE(rig.second->IsPlaying());
    EXPECT_EQ(rig.second->volume, 0.8f);
    EXPECT_EQ(rig.main->volume, 0.8f);

    // Main still holds the clip from before the crossfade, so "old" returns here and not "won".
    manager.FadeInMusic();  // neither plays now: main is the one told to play
    EXPECT_TRUE(rig.main->IsPlaying());
    EXPECT_EQ(rig.main->clip->Name(), "old");
    EXPECT_FALSE(rig.second->IsPlaying());
}

TEST_F(MusicTest, EachMusicTypeCrossfadesToItsClipAndOtherValuesDoNothing) {
    struct Case {
        MusicType type;
        const char* clip;
        bool loop;
    };
    for (const Case& c :
         {Case{MusicType::Menu, "menu", true}, Case{MusicType::Level, "level", true},
          Case{MusicType::LevelWon, "won", false}, Case{MusicType::LevelLost, "lost", false}}) {
        // The first request finds neither source playing and the later ones find main alone, so
        // each clip lands on main. The 1.1 s run clears the guard; without it the next request
        // would be dropped.
        manager.OnPlayMusic(c.type);
        world.RunFor(1.1);
        ASSERT_NE(rig.main->clip, nullptr);
        EXPECT_EQ(rig.main->clip->Name(), c.clip);
        EXPECT_EQ(rig.main->loop, c.loop) << c.clip;
        EXPECT_TRUE(rig.main->IsPlaying());
    }
    const std::size_t before = History().size();
    // Values on either side of the valid range must start no fade and no clip, and log nothing.
    manager.OnPlayMusic(static_cast<MusicType>(4));
    manager.OnPlayMusic(static_cast<MusicType>(-1));
    EXPECT_FALSE(manager.isFading);
    EXPECT_EQ(History().size(), before);
    EXPECT_EQ(world.Problems(), "");
}

// No frame runs in this test, and each call must leave the guard clear or the following one would
// be dropped. The volumes end as in a timed fade: 0.6 from the second source, 0.6 put back after
// the stop, then 1.0.
TEST_F(MusicTest, AZeroFadeDurationFinishesEveryFadeInsideTheCall) {
    manager.fadeDuration = 0.0f;
    manager.OnPlayMusic(MusicType::Menu);
    EXPECT_FALSE(manager.isFading);
    EXPECT_TRUE(rig.main->IsPlaying());
    EXPECT_EQ(rig.main->volume, 0.6f);

    manager.FadeOutMusic();
    EXPECT_FALSE(rig.main->IsPlaying());
    EXPECT_EQ(rig.main->volume, 0.6f);

    manager.FadeInMusic();
    EXPECT_TRUE(rig.main->IsPlaying());
    EXPECT_EQ(rig.main->volume, 1.0f);
    EXPECT_FALSE(manager.isFading);
}

TEST_F(MusicTest, AMissingMusicSourceIsAnErrorAndLeavesTheGuardClear) {
    manager._mainMusicAudioSourceForFading = nullptr;
    manager.CrossfadeMusic(manager._menuMusic, true);
    // Its own error line shows that the failed crossfade left the guard clear; with the guard set,
    // this call would have been dropped.
    manager.FadeOutMusic();
    EXPECT_FALSE(manager.isFading);
    EXPECT_TRUE(
        LoggedExactly(LogLevel::Error,
                      "AudioManager/CrossfadeMusic: no _mainMusicAudioSourceForFading, so the music is "
                      "unchanged"))
        << world.Problems();
    EXPECT_TRUE(
        world.Logged(LogLevel::Error, "AudioManager/FadeOutMusic: no _mainMusicAudioSourceForFading"));

    manager._mainMusicAudioSourceForFading = rig.second;  // mended: music works again
    manager.CrossfadeMusic(manager._menuMusic, true);
    EXPECT_TRUE(rig.main->IsPlaying());
}

}  // namespace
}  // namespace frontend::testing
