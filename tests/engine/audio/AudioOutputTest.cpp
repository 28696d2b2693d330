/*
 * Runs audio sources in a test world and checks what the audio system hands to an installed
 * output. A recorder stands in for a real backend: a start reaches its Play at once, while its
 * Sync comes with each world step and carries the sources and the pause flag. The fixture installs
 * the recorder before a test and takes it out afterwards, because the audio system is shared and
 * outlives the fixture that owns the recorder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/testing/World.h"

namespace engine::testing {
namespace {

// Writes down what the audio system asks of its output.
class RecordingOutput final : public AudioOutput {
public:
    struct Frame {
        std::vector<const AudioSource*> sources;  // the live ones, in order
        std::size_t absent = 0;                   // entries that test absent
        bool paused = false;
    };

    void Play(AudioSource& source) override {
        plays.push_back(&source);
        // Copied at the moment of the call, since later steps move the source on and would hide
        // whether it was rewound first.
        timesAtPlay.push_back(source.PlaybackTime());
    }
    void Sync(const std::vector<Ref<AudioSource>>& sources, bool paused) override {
        Frame frame;
        frame.paused = paused;
        for (const auto& s : sources) {
            if (s)
                frame.sources.push_back(s.Get());
            else
                ++frame.absent;
        }
        frames.push_back(frame);
    }

    std::vector<const AudioSource*> plays;
    std::vector<float> timesAtPlay;
    std::vector<Frame> frames;
};

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override { AudioSystem::Get().SetOutput(&output); }
    void TearDown() override { AudioSystem::Get().SetOutput(nullptr); }

    AudioSource& MakeSource(const std::string& name, float clipLength = 10.0f) {
        AudioSource& source = world.Create(name).AddComponent<AudioSource>();
        source.clip = std::make_shared<AudioClip>();
        source.clip->SetName(name + " clip");
        source.clip->length = clipLength;
        return source;
    }

    World world;
    RecordingOutput output;
};

TEST_F(AudioOutputTest, EveryStartAndRestartIsPassedOnAtTheMomentItHappens) {
    AudioSource& horn = MakeSource("Horn");
    AudioSource& wind = MakeSource("Wind");
    wind.playOnAwake = true;
    // Turned off first so that SetEnabled(true) below is a real switch-on, which playOnAwake turns
    // into the third start.
    wind.SetEnabled(false);
    horn.Play();
    world.Step(0.5);
    horn.Play();
    wind.SetEnabled(true);
    horn.clip = nullptr;
    horn.Play();  // no clip: it only stops
    horn.SetEnabled(false);
    horn.Play();  // refused with a warning

    ASSERT_EQ(output.plays.size(), 3u);
    EXPECT_EQ(output.plays[0], &horn);
    EXPECT_EQ(output.plays[1], &horn);
    EXPECT_EQ(output.plays[2], &wind);
    for (const float t : output.timesAtPlay) EXPECT_EQ(t, 0.0f) << "told once the clip is at its beginning";
    EXPECT_EQ(AudioSystem::Get().History().size(), 3u);
}

TEST_F(AudioOutputTest, SyncFollowsEachFrameWithTheActiveSourcesAfterTheyAdvanced) {
    AudioSource& music = MakeSource("Music");
    // Its 0.25 s clip runs out inside the first 0.5 s step, yet the source stays in that frame's
    // list: being enabled counts, not playing.
    AudioSource& shot = MakeSource("Shot", 0.25f);
    music.Play();
    shot.Play();
    world.Step(0.5);
    ASSERT_EQ(output.frames.size(), 1u);
    EXPECT_EQ(output.frames[0].sources, (std::vector<const AudioSource*>{&music, &shot}));
    EXPECT_FALSE(output.frames[0].paused);
    EXPECT_FALSE(shot.IsPlaying()) << "a clip that ended is over before its frame reaches the output";

    AudioListener::SetPause(true);
    world.Step(0.5);
    ASSERT_EQ(output.frames.size(), 2u) << "also while the listener is paused";
    EXPECT_TRUE(output.frames[1].paused);
    AudioListener::SetPause(false);

    // One source is disabled and the other destroyed, so both ways out of the list are tried. Zero
    // absent entries then means the destroyed one was removed, not left behind as a dead
    // reference.
    shot.SetEnabled(false);
    Destroy(music.GetObject());
    world.Step(0.1);
    ASSERT_EQ(output.frames.size(), 3u);
    EXPECT_TRUE(output.frames[2].sources.empty()) << "disabled and destroyed sources are no longer passed";
    EXPECT_EQ(output.frames[2].absent, 0u);
    EXPECT_FALSE(output.frames[2].paused);

    AudioSystem::Get().SetOutput(nullptr);
    world.Step(0.1);
    EXPECT_EQ(output.frames.size(), 3u) << "an output taken out hears nothing more";
}

}  // namespace
}  // namespace engine::testing
