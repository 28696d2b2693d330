/*
 * Checks the playing state of audio sources and the record of starts, with no output installed.
 * Tests start a source, step the world by known amounts and compare its playback time, which moves
 * by real seconds times pitch and stands still while the listener is paused. Starts are read back
 * from the audio system's history, which accepted Play calls add to and refused ones leave alone.
 * The last test needs no source and validates clip lengths directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"

namespace engine::testing {
namespace {

std::shared_ptr<AudioClip> MakeClip(std::string name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->length = length;
    return clip;
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource& MakeSource(const std::string& name, float clipLength = 1.0f) {
        AudioSource& source = world.Create(name).AddComponent<AudioSource>();
        source.clip = MakeClip(name + " clip", clipLength);
        return source;
    }
    [[nodiscard]] static const std::vector<AudioSystem::Played>& History() {
        return AudioSystem::Get().History();
    }

    World world;
};

TEST_F(AudioSourceTest, ClipTimeRunsOnRealTimeTimesPitchAndEndsOrWraps) {
    struct Case {
        bool loop;
        bool playingAfter;
        float timeAfter;
    };
    // Real time runs while the game is paused: a clip is heard over the pause menu.
    Time::SetTimeScale(0.0f);
    // At pitch 2 the first step moves the clip by 0.25 * 2 = 0.5 s and the second by 1.0 s, to 1.5
    // s in a 1 s clip. Played once, it ends and its time returns to 0; looped, it wraps to 1.5 -
    // 1.0 = 0.5.
    for (const Case& c : {Case{false, false, 0.0f}, Case{true, true, 0.5f}}) {
        AudioSource& source = MakeSource(c.loop ? "looped" : "once");
        source.loop = c.loop;
        source.pitch = 2.0f;
        source.Play();
        world.Step(0.25);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.5f) << "a quarter second at double speed";
        world.Step(0.5);  // 1.5 s into a 1 s clip
        EXPECT_EQ(source.IsPlaying(), c.playingAfter) << "loop " << c.loop;
        EXPECT_FLOAT_EQ(source.PlaybackTime(), c.timeAfter) << "loop " << c.loop;
    }
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningAndEveryStartIsRecorded) {
    AudioSource& source = MakeSource("Music", 10.0f);
    source.volume = 1.5f;
    source.mute = true;
    // Two steps before the first start bring game time to 0.5, so the stamp checked below cannot
    // be mistaken for a default zero.
    world.Step(0.25);
    world.Step(0.25);
    source.Play();
    world.RunFor(0.5);
    // Only a lower bound: it is enough to show the clip had moved before the restart sets it back
    // to 0.
    ASSERT_GT(source.PlaybackTime(), 0.4f);
    source.Play();
    EXPECT_EQ(source.PlaybackTime(), 0.0f) << "playing again restarts the clip";
    EXPECT_TRUE(source.IsPlaying());

    ASSERT_EQ(History().size(), 2u);
    const AudioSystem::Played& last = History().back();
    EXPECT_EQ(last.source.Get(), &source);
    EXPECT_EQ(last.object, "Music");
    EXPECT_EQ(last.clip, "Music clip");
    EXPECT_FLOAT_EQ(last.volume, 1.5f) << "above full scale is kept";
    EXPECT_TRUE(last.mute);
    EXPECT_DOUBLE_EQ(History().front().gameTime, 0.5);
    EXPECT_DOUBLE_EQ(last.gameTime, Time::GameTime());

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), 0.0f);

    source.clip = nullptr;
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "no clip, nothing to play";
    EXPECT_EQ(History().size(), 2u) << "and nothing is recorded as started";
}

TEST_F(AudioSourceTest, ALongSessionKeepsOnlyTheLatestStartsOnRecord) {
    AudioSource& source = MakeSource("Tower");
    // Enough starts to pass the limit several times over, plus a remainder, so the final count is
    // not taken right at a multiple of the limit. The bounds below leave room for trimming in
    // batches: the record may grow past the limit but must stay under twice it.
    const std::size_t plays = 5 * AudioSystem::kHistoryKept + 3;
    for (std::size_t i = 0; i < plays; ++i) source.Play();
    EXPECT_GE(History().size(), AudioSystem::kHistoryKept);
    EXPECT_LT(History().size(), 2 * AudioSystem::kHistoryKept) << "the record does not grow with the session";
    EXPECT_EQ(History().back().object, "Tower") << "the newest start is the last on record";
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceWhereItIs) {
    AudioSource& source = MakeSource("Music", 10.0f);
    source.Play();
    world.Step(0.5);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::IsPaused());
    // These two seconds must not count: 0.5 s before the pause and 0.25 s after it give 0.75,
    // where a running clock would give 2.75.
    world.RunFor(2.0);
    EXPECT_TRUE(source.IsPlaying()) << "paused, not stopped";
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.5f);
    AudioListener::SetPause(false);
    world.Step(0.25);
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.75f);
}

TEST_F(AudioSourceTest, OnlyAnActiveEnabledSourcePlaysAndLeavingStopsIt) {
    AudioSource& source = MakeSource("Unit", 10.0f);
    source.Play();
    source.GetObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying()) << "deactivating the object stops its sound";

    // Emptied so that the warning looked for below can only come from the next Play.
    world.ClearLog();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(
        world.Logged(LogLevel::Warning, "AudioSource: cannot play on an inactive or disabled source"));
    EXPECT_EQ(History().size(), 1u);

    // The object has to be active again, or the Play below would be refused and disabling would
    // have nothing to stop.
    source.GetObject().SetActive(true);
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying()) << "disabling the source stops it";
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceComesOn) {
    Object& object = world.Create("Ambience");
    // Deactivated before the component is added, so the clip and playOnAwake are in place when the
    // source first comes on.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = MakeClip("wind", 10.0f);
    source.playOnAwake = true;
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    world.Step(0.5);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    // Half a second had been played before the object went off, so zero shows a new start and not
    // a resumed one.
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
    EXPECT_EQ(History().size(), 2u);
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheBackendAndTheHistoryTestsThemAbsent) {
    AudioSource& source = MakeSource("Temp", 10.0f);
    source.Play();
    Destroy(source.GetObject());
    world.Step(0.5);
    world.Step(0.5);  // the backend must not touch the freed source
    ASSERT_EQ(History().size(), 1u);
    EXPECT_FALSE(History().front().source);
    // The record holds the name itself, so it can still be read after the reference to the source
    // has gone empty.
    EXPECT_EQ(History().front().object, "Temp");
}

TEST(AudioClip, ALengthThatIsNoDurationIsAnErrorNamingTheClipAndBecomesZero) {
    World world;
    // Each value slips past a different simple check: NaN compares false with everything, so a
    // test for below zero misses it, and infinity is a positive number.
    for (const float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        world.ClearLog();
        AudioClip clip;
        clip.SetPath("audio/broken");
        clip.length = bad;
        clip.OnValidate();
        EXPECT_EQ(clip.length, 0.0f) << bad;
        EXPECT_TRUE(world.Logged(LogLevel::Error, "AudioClip audio/broken: length")) << world.Problems();
    }
    world.ClearLog();
    // Zero is the edge of the valid range and must pass without a message.
    AudioClip fine;
    fine.length = 0.0f;
    fine.OnValidate();
    EXPECT_EQ(fine.length, 0.0f);
    EXPECT_EQ(world.Problems(), "");
}

}  // namespace
}  // namespace engine::testing
