/*
 * Tests the SDL mixer backend and its tone generator without a sound card. Sources played in the
 * world reach the backend through the audio system, and the tests read back each channel's state:
 * who holds it, its volume, its length, and whether it loops or is paused. A Play takes effect at
 * once, while changes to a playing source are checked after a world step, which brings the backend
 * a Sync. The fixture opens the backend on a temporary audio folder and detaches it before closing
 * it. The GenerateTone tests at the end call the generator directly and measure its samples.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"

namespace engine::testing {
namespace {

// The largest 16-bit sample; the loudness limits below are fractions of it.
constexpr int kFullScale = 32767;

std::filesystem::path MakeTempFolder() {
    // mkdtemp replaces the trailing X characters in place, so it needs a writable string, which
    // then holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "gatewatch-audio-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

// A mono 16-bit PCM file of `frames` samples of a quiet sine.
void WriteWav(const std::filesystem::path& file, int rate, int frames) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // WAV numbers are little-endian; writing the low byte first gives the same file whatever the
    // host's byte order.
    auto u32 = [&](std::uint32_t v) {
        const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                               static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
        out.write(bytes, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
        out.write(bytes, 2);
    };
    // Two bytes for each mono sample: 5512 frames make 11024 bytes of data.
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data chunk header make 36, and then the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per sample frame, then bits per sample; the three must agree
    // for 16-bit mono.
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000.0 * std::sin(i * 0.05))));
}

std::shared_ptr<AudioClip> MakeClip(std::string name, float length, std::string file = "") {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->length = length;
    clip->file = std::move(file);
    return clip;
}

class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CI machines have no sound card: SDL's dummy driver mixes into nothing at the pace of a real one.
        ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
        folder = MakeTempFolder();
        audioDir = folder / "audio";
        std::filesystem::create_directories(audioDir);
        std::string error;
        // SDL reads the driver variable when its audio is started, so setenv has to come before
        // this call.
        ASSERT_TRUE(backend.Open(audioDir, error)) << error;
        AudioSystem::Get().SetOutput(&backend);
    }
    void TearDown() override {
        // Detached first, so that the audio system no longer calls the backend while it closes;
        // the folder goes last, once the backend is done with it. The error code overload keeps a
        // failed removal from throwing out of the teardown.
        AudioSystem::Get().SetOutput(nullptr);
        backend.Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    AudioSource& MakeSource(const std::string& name, float clipLength = 4.0f, const std::string& file = "") {
        AudioSource& source = world.Create(name).AddComponent<AudioSource>();
        source.clip = MakeClip(name + " clip", clipLength, file);
        return source;
    }
    // Looks the channel up afresh on each call and returns a snapshot, so a state kept in a
    // variable does not follow later steps.
    [[nodiscard]] SdlMixerBackend::ChannelState StateOf(const AudioSource& source) const {
        return backend.Channel(backend.ChannelOf(source));
    }
    // Counts lines where World::Logged would only tell that there is one, because several tests
    // demand exactly one message.
    [[nodiscard]] std::size_t LinesContaining(LogLevel level, const std::string& fragment) const {
        return static_cast<std::size_t>(
            std::count_if(world.LogLines().begin(), world.LogLines().end(), [&](const LogEntry& line) {
                return line.level == level && line.message.find(fragment) != std::string::npos;
            }));
    }

    World world;
    SdlMixerBackend backend;
    std::filesystem::path folder;
    std::filesystem::path audioDir;
};

TEST_F(SdlMixerBackendTest, ASourceWithoutAFilePlaysItsToneOnAChannelOfItsOwn) {
    AudioSource& shot = MakeSource("Shot");
    AudioSource& music = MakeSource("Music");
    music.loop = true;
    AudioSource& fast = MakeSource("Fast");
    fast.pitch = 2.0f;
    shot.Play();
    music.Play();
    fast.Play();
    world.Step(0.1);

    ASSERT_EQ(backend.ChannelCount(), 32);
    // The three indices are collected first so that each can be counted among them; a count of 1
    // proves that no two sources share a channel.
    const int channels[] = {backend.ChannelOf(shot), backend.ChannelOf(music), backend.ChannelOf(fast)};
    for (const int channel : channels) {
        ASSERT_GE(channel, 0);
        EXPECT_EQ(std::count(std::begin(channels), std::end(channels), channel), 1)
            << "one channel per source";
        const SdlMixerBackend::ChannelState state = backend.Channel(channel);
        EXPECT_TRUE(state.held);
        EXPECT_TRUE(state.playing);
        EXPECT_FALSE(state.paused);
        EXPECT_TRUE(state.tone);
        EXPECT_EQ(state.volume, 128);
    }
    EXPECT_FALSE(StateOf(shot).looping);
    EXPECT_TRUE(StateOf(music).looping);
    // The length in seconds is the clip's length over its pitch: 4 / 1 = 4 here and 4 / 2 = 2 for
    // the fast one.
    EXPECT_NEAR(StateOf(shot).seconds, 4.0, 1e-3);
    EXPECT_NEAR(StateOf(fast).seconds, 2.0, 1e-3) << "twice as high, half as long";
    EXPECT_EQ(AudioSystem::Get().History().size(), 3u)
        << "the null backend's record goes on beside the mixer";
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(SdlMixerBackendTest, LongMusicLoopsAFewRunsOfItsNotesUntilTheClipEnds) {
    AudioSource& music = MakeSource("Theme", 100.0f);
    music.Play();
    // Read before any step, so the channel must have been set up inside Play itself.
    const SdlMixerBackend::ChannelState state = StateOf(music);
    EXPECT_TRUE(state.tone);
    EXPECT_TRUE(state.looping) << "the run repeats though the clip is not looped";
    EXPECT_GT(state.seconds, 2.0);
    EXPECT_LE(state.seconds, 20.0) << "not a hundred seconds of samples";
    // A run of at most 20 s has to repeat at least four times to cover these 99 s. The next 1.5 s
    // bring the total to 100.5, just past the clip's 100.
    world.RunFor(99.0, 0.25);
    EXPECT_GE(backend.ChannelOf(music), 0);
    world.RunFor(1.5, 0.25);
    EXPECT_EQ(backend.ChannelOf(music), -1) << "it ends with its clip";
}

TEST_F(SdlMixerBackendTest, VolumeAndMuteReachTheChannelAtTheStartAndWhilePlaying) {
    struct Case {
        float volume;
        bool mute;
        int mixerVolume;
    };
    // The expected value is the volume held between 0 and 1, times 128: 0.25 gives 32 and 0.75
    // gives 96, while 1.5 stops at 128. Negative and NaN volumes give 0, and mute gives 0 whatever
    // the volume. The last case follows the muted one, so the playing source must also come back
    // from silence.
    const Case cases[] = {{1.0f, false, 128},
                          {0.5f, false, 64},
                          {0.25f, false, 32},
                          {1.5f, false, 128},
                          {0.0f, false, 0},
                          {-2.0f, false, 0},
                          {std::numeric_limits<float>::quiet_NaN(), false, 0},
                          {1.0f, true, 0},
                          {0.75f, false, 96}};
    // One source plays through all nine cases; their steps add up to 0.45 s, well within its 4 s
    // clip.
    AudioSource& playing = MakeSource("Playing");
    playing.Play();
    for (const Case& c : cases) {
        playing.volume = c.volume;
        playing.mute = c.mute;
        // A source that is already playing gets its new volume in the step's Sync. The starting
        // source below is checked without a step, so its volume has to be right from Play on.
        world.Step(0.05);
        EXPECT_EQ(StateOf(playing).volume, c.mixerVolume)
            << "changed while playing: " << c.volume << " " << c.mute;

        AudioSource& starting = MakeSource("Starting");
        starting.volume = c.volume;
        starting.mute = c.mute;
        starting.Play();
        EXPECT_EQ(StateOf(starting).volume, c.mixerVolume)
            << "set before it starts: " << c.volume << " " << c.mute;
        Destroy(starting.GetObject());
    }
}

TEST_F(SdlMixerBackendTest, EveryWayASoundEndsFreesItsChannel) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the world is
        // passed in for the case that has to let time run.
        void (*end)(AudioSource&, World&);
    };
    const Case cases[] = {
        {"stopped", [](AudioSource& s, World&) { s.Stop(); }},
        {"disabled", [](AudioSource& s, World&) { s.SetEnabled(false); }},
        {"deactivated", [](AudioSource& s, World&) { s.GetObject().SetActive(false); }},
        {"destroyed", [](AudioSource& s, World&) { Destroy(s.GetObject()); }},
        {"played without a clip",
         [](AudioSource& s, World&) {
             s.clip = nullptr;
             s.Play();
         }},
        {"came to the end of its clip", [](AudioSource&, World& w) { w.RunFor(1.0); }},
    };
    for (const Case& c : cases) {
        AudioSource& source = MakeSource(c.name, 1.0f);
        source.Play();
        world.Step(0.1);
        // Kept by index, because once the sound has ended the source no longer leads to its
        // channel.
        const int channel = backend.ChannelOf(source);
        ASSERT_GE(channel, 0) << c.name;
        ASSERT_TRUE(backend.Channel(channel).playing) << c.name;
        c.end(source, world);
        // Gives the backend a Sync in which to see that the source has ended. For the clip that
        // runs out, 0.1 + 1.0 s have already passed its 1 s length.
        world.Step(0.1);
        EXPECT_FALSE(backend.Channel(channel).held) << c.name;
        EXPECT_FALSE(backend.Channel(channel).playing) << c.name;
    }

    AudioSource& looped = MakeSource("Looped", 1.0f);
    looped.loop = true;
    looped.Play();
    const int channel = backend.ChannelOf(looped);
    // Two and a half rounds of the 1 s clip; the channel must stay the same throughout, not be
    // released and taken again at each wrap.
    world.RunFor(2.5);
    EXPECT_EQ(backend.ChannelOf(looped), channel) << "a looped clip plays on past its end";
    EXPECT_TRUE(backend.Channel(channel).playing);
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(SdlMixerBackendTest, AClipTooShortToHearRingsOutItsBlipUnlessItIsStopped) {
    AudioSource& click = MakeSource("Click", 0.0f);
    click.Play();
    const int channel = backend.ChannelOf(click);
    ASSERT_GE(channel, 0);
    // A clip of no length still gets a tone of 0.03 s, the shortest the generator makes at pitch
    // 1.
    EXPECT_NEAR(backend.Channel(channel).seconds, 0.03, 1e-3);
    world.Step(0.01);
    EXPECT_FALSE(click.IsPlaying()) << "the clip itself ended at once";
    EXPECT_EQ(backend.ChannelOf(click), channel) << "but its blip goes on";
    // 0.02 s have passed, still less than the blip's 0.03; the next step makes it 0.04 and the
    // channel is freed.
    world.Step(0.01);
    EXPECT_EQ(backend.ChannelOf(click), channel);
    world.Step(0.02);
    EXPECT_EQ(backend.ChannelOf(click), -1) << "and ends with the blip";
    EXPECT_FALSE(backend.Channel(channel).held);

    // Stopped halfway, a sound does not ring on.
    AudioSource& shot = MakeSource("Shot", 1.0f);
    shot.Play();
    world.Step(0.5);
    // Half of the tone is still to come, so the backend has to tell a stop from a clip that
    // reached its end; only the latter may ring out.
    shot.Stop();
    world.Step(0.01);
    EXPECT_EQ(backend.ChannelOf(shot), -1);
}

TEST_F(SdlMixerBackendTest, PlayingAgainRestartsTheSoundOnItsOwnChannel) {
    AudioSource& source = MakeSource("Horn");
    source.Play();
    world.Step(0.5);
    const int channel = backend.ChannelOf(source);
    ASSERT_GE(channel, 0);
    // Started before the first step, when the world's real time was still 0.
    EXPECT_DOUBLE_EQ(backend.Channel(channel).startedAt, 0.0);

    source.Play();
    // No step lies between the second Play and this check, so the channel is taken over directly
    // and not freed and found again.
    EXPECT_EQ(backend.ChannelOf(source), channel);
    EXPECT_DOUBLE_EQ(backend.Channel(channel).startedAt, Time::RealTime()) << "started over";
    EXPECT_TRUE(backend.Channel(channel).playing);

    source.pitch = 0.5f;
    source.Play();
    EXPECT_EQ(backend.ChannelOf(source), channel);
    // 4 s at half speed last 4 / 0.5 = 8 s, so the samples must be made anew and not reused from
    // the first pitch.
    EXPECT_NEAR(backend.Channel(channel).seconds, 8.0, 1e-3) << "a new pitch is a new sound";

    // The generator treats a pitch of 0 as 1 and would return a full tone, so this silence has to
    // be the backend's own decision. It also takes effect in Play, before any step.
    source.pitch = 0.0f;
    source.Play();
    EXPECT_EQ(backend.ChannelOf(source), -1) << "a source held still is silent";
    EXPECT_FALSE(backend.Channel(channel).playing);
    world.Step(0.1);
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(SdlMixerBackendTest, TheListenersPausePausesEveryChannelAndResumingResumesThem) {
    AudioSource& music = MakeSource("Music");
    AudioSource& shot = MakeSource("Shot", 1.0f);
    music.Play();
    shot.Play();
    world.Step(0.5);

    AudioListener::SetPause(true);
    world.Step(0.1);
    // Starts when the pause is already on, so pausing channels only at the moment the pause begins
    // would miss it.
    AudioSource& late = MakeSource("Late");
    late.Play();
    world.Step(0.1);
    for (const AudioSource* source : {&music, &shot, &late}) {
        const SdlMixerBackend::ChannelState state = StateOf(*source);
        EXPECT_TRUE(state.held) << source->GetObject().Name();
        EXPECT_TRUE(state.paused) << source->GetObject().Name() << " is held by the pause";
    }
    // The shot has played 0.5 s of its 1 s. If the pause counted it would be long over; instead it
    // stands at 0.6 s after the first step that follows and passes 1 s in the last RunFor.
    world.RunFor(2.0);
    EXPECT_TRUE(StateOf(shot).held) << "time in the pause does not bring a clip to its end";

    AudioListener::SetPause(false);
    world.Step(0.1);
    for (const AudioSource* source : {&music, &shot, &late}) {
        const SdlMixerBackend::ChannelState state = StateOf(*source);
        EXPECT_TRUE(state.playing) << source->GetObject().Name();
        EXPECT_FALSE(state.paused) << source->GetObject().Name() << " goes on after the pause";
    }
    world.RunFor(0.5);
    EXPECT_EQ(backend.ChannelOf(shot), -1) << "and ends when its second of playing is over";
}

TEST_F(SdlMixerBackendTest, ASoundFileIsLoadedFromTheAudioFolderAtTheSourcesPitch) {
    // 5512 / 22050 is just under 0.25 s. The clip claims 10 s, so the length read back shows that
    // the file decides, not the clip.
    WriteWav(audioDir / "sfx" / "ping.wav", 22050, 5512);  // a quarter second
    AudioSource& source = MakeSource("Ping", 10.0f, "sfx/ping.wav");
    source.Play();
    SdlMixerBackend::ChannelState state = StateOf(source);
    EXPECT_TRUE(state.playing);
    EXPECT_FALSE(state.tone);
    EXPECT_NEAR(state.seconds, 0.25, 1e-3) << "the file's own length, at the mixer's rate";

    source.pitch = 2.0f;
    source.Play();
    state = StateOf(source);
    EXPECT_FALSE(state.tone);
    // Double speed halves the file's quarter second, as it does with a tone.
    EXPECT_NEAR(state.seconds, 0.125, 1e-3);
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(SdlMixerBackendTest, AnUnusableSoundFileIsOneErrorNamingClipAndFileAndItsTonePlaysInstead) {
    // Both are good sound files that do exist, so when their paths are refused below, the path is
    // the reason and not a failed load.
    WriteWav(folder / "outside.wav", 22050, 2205);
    WriteWav(audioDir / "fine.wav", 22050, 2205);
    std::ofstream(audioDir / "notes.wav") << "not a sound";  // 11 bytes: too short for any sound header
    std::filesystem::create_directories(audioDir / "sfx");
    const std::string absolute = (audioDir / "fine.wav").string();
    struct Case {
        std::string file;
        const char* why;
    };
    // The absolute path is refused even though it points inside the audio folder. The third path
    // starts in a real subfolder and only then climbs out, so looking at its beginning is not
    // enough. The last one names a folder.
    const Case cases[] = {
        {absolute, "is an absolute path"},
        {"../outside.wav", "leaves the audio folder"},
        {"sfx/../../outside.wav", "leaves the audio folder"},
        {"missing.wav", "cannot be loaded from"},
        {"notes.wav", "cannot be loaded from"},
        {"sfx", "cannot be loaded from"},
    };
    int n = 0;
    for (const Case& c : cases) {
        world.ClearLog();
        // The error comes once per clip, so each case needs a clip of its own; the number in the
        // name ties a message to its case.
        AudioSource& source = MakeSource("Bad " + std::to_string(++n), 1.0f, c.file);
        source.Play();
        const std::string named =
            "AudioClip Bad " + std::to_string(n) + " clip: sound file \"" + c.file + "\"";
        EXPECT_EQ(LinesContaining(LogLevel::Error, named), 1u) << c.file << "\n" << world.Problems();
        EXPECT_EQ(LinesContaining(LogLevel::Error, c.why), 1u) << c.file << "\n" << world.Problems();
        const SdlMixerBackend::ChannelState state = StateOf(source);
        EXPECT_TRUE(state.playing) << c.file << " is still heard";
        EXPECT_TRUE(state.tone) << c.file;
        EXPECT_NEAR(state.seconds, 1.0, 1e-3) << c.file;

        world.Step(0.1);
        // The same sound again, then one at a new pitch, which has to be made anew. Neither may
        // try the file loudly a second time or lose the tone.
        source.Play();
        source.pitch = 1.5f;
        source.Play();
        EXPECT_EQ(LinesContaining(LogLevel::Error, named), 1u) << c.file << ": once per clip";
        EXPECT_TRUE(StateOf(source).tone) << c.file;
        Destroy(source.GetObject());
        world.Step(0.1);
    }
}

TEST_F(SdlMixerBackendTest, WhenEveryChannelIsBusyANewSoundIsSkippedWithOneWarning) {
    std::vector<AudioSource*> sources;
    // Two more sources than there are channels, so the last two find none free.
    for (int i = 0; i < 34; ++i) {
        sources.push_back(&MakeSource("Source " + std::to_string(i)));
        // Looping, so that no sound ends on its own however slowly a loaded machine runs the test.
        sources.back()->loop = true;
        sources.back()->Play();
    }
    world.Step(0.1);
    for (int i = 0; i < 32; ++i) EXPECT_GE(backend.ChannelOf(*sources[static_cast<std::size_t>(i)]), 0) << i;
    EXPECT_EQ(backend.ChannelOf(*sources[32]), -1);
    EXPECT_EQ(backend.ChannelOf(*sources[33]), -1);
    // The third start to be turned away, after sources 32 and 33 in the loop, yet there is still a
    // single warning.
    sources[33]->Play();
    EXPECT_EQ(LinesContaining(LogLevel::Warning, "all 32 sound channels are busy"), 1u) << world.Problems();
    EXPECT_TRUE(sources[32]->IsPlaying()) << "the game goes on as if it were heard";

    sources[0]->Stop();
    // Lets the backend release the stopped source's channel before the next Play looks for a free
    // one.
    world.Step(0.1);
    sources[33]->Play();
    EXPECT_GE(backend.ChannelOf(*sources[33]), 0) << "a freed channel is used again";
}

TEST_F(SdlMixerBackendTest, AClosedOrReplacedBackendPlaysNothingAndNeverFails) {
    AudioSource& source = MakeSource("Horn");
    source.Play();
    // Closed while it is still installed and a sound is running, so the Play and Step below go on
    // calling a closed backend.
    backend.Close();
    EXPECT_FALSE(backend.IsOpen());
    backend.Close();
    source.Play();
    world.Step(0.1);
    EXPECT_EQ(backend.ChannelCount(), 0);
    EXPECT_EQ(backend.ChannelOf(source), -1);
    EXPECT_FALSE(backend.Channel(0).playing);

    {
        // Goes out of scope while it is still the installed output, which is what the check after
        // the block relies on.
        SdlMixerBackend other;
        std::string error;
        ASSERT_TRUE(other.Open(audioDir, error)) << error;
        EXPECT_FALSE(backend.Open(audioDir, error)) << "the mixer is one per program";
        EXPECT_NE(error.find("another sound backend"), std::string::npos) << error;
        // A backend's own hold on the mixer must not block it, unlike the hold of another one just
        // above.
        ASSERT_TRUE(other.Open(audioDir, error)) << "opening again reopens: " << error;
        AudioSystem::Get().SetOutput(&other);
        source.Play();
        EXPECT_TRUE(other.Channel(other.ChannelOf(source)).playing);
    }
    EXPECT_EQ(AudioSystem::Get().Output(), nullptr) << "a backend that goes takes itself out";
    source.Play();
    world.Step(0.1);

    std::string error;
    // The mixer is free again after the other backend is gone, and the refused attempt has not
    // spoiled this one.
    ASSERT_TRUE(backend.Open(audioDir, error)) << error;
    EXPECT_EQ(world.Problems(), "");
}

// Tone making needs no sound device.
struct ToneCase {
    const char* name;
    float seconds;
    float pitch;
    int rate;
    // Expected count: seconds over pitch times rate, after unusable values have been replaced.
    std::size_t samples;
};

TEST(GenerateTone, HasTheClipsLengthOverItsPitchAndIsSoftAtBothEndsAndAudibleBetween) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 1 s at pitch 2 and 44100 Hz gives 22050 samples. Lengths that are NaN, negative or under
    // 0.03 s become 0.03 s, which is 240 samples at 8000 Hz; pitch still applies, so pitch 2
    // leaves 120. A pitch that is zero, negative or NaN counts as 1. Very long clips are cut at
    // 600 s.
    const ToneCase cases[] = {
        {"hit", 1.0f, 1.0f, 44100, 44100},     {"hit", 1.0f, 2.0f, 44100, 22050},
        {"hit", 0.5f, 0.5f, 8000, 8000},       {"click", 0.0f, 1.0f, 44100, 1323},
        {"click", 0.01f, 1.0f, 8000, 240},     {"click", 0.0f, 2.0f, 8000, 120},
        {"theme", 3.0f, 1.0f, 8000, 24000},    {"theme", 3.0f, 1.5f, 8000, 16000},
        {"bad length", nan, 1.0f, 8000, 240},  {"bad length", -4.0f, 1.0f, 8000, 240},
        {"bad pitch", 1.0f, 0.0f, 8000, 8000}, {"bad pitch", 1.0f, -1.0f, 8000, 8000},
        {"bad pitch", 1.0f, nan, 8000, 8000},  {"endless", 1e9f, 1.0f, 8000, 600 * 8000},
    };
    for (const ToneCase& c : cases) {
        const std::vector<std::int16_t> tone = GenerateTone(c.name, c.seconds, c.pitch, c.rate);
        const std::string label = std::string(c.name) + " " + std::to_string(c.seconds) + " s at " +
                                  std::to_string(c.pitch) + ", " + std::to_string(c.rate) + " Hz";
        ASSERT_EQ(tone.size(), c.samples) << label;
        // Largest absolute sample in the half-open range; widening to int first lets even -32768
        // be negated.
        auto peak = [&](std::size_t from, std::size_t to) {
            int most = 0;
            for (std::size_t i = from; i < to; ++i)
                most = std::max(most, std::abs(static_cast<int>(tone[i])));
            return most;
        };
        // The first and last millisecond (less for a blip) fade: no click at either end.
        const std::size_t edge = std::max<std::size_t>(
            2, std::min<std::size_t>(static_cast<std::size_t>(c.rate) / 1000, tone.size() / 50));
        // At 44100 Hz a one second tone is checked over 44 samples at each end; the 120-sample
        // blip over only 2, since a whole millisecond would reach past its short fade.
        EXPECT_LT(peak(0, edge), kFullScale / 50) << label << " starts near silence";
        EXPECT_LT(peak(tone.size() - edge, tone.size()), kFullScale / 50) << label << " ends near silence";
        // The middle fifth of the tone. In the 3 s theme that is 0.6 s, long enough that a gap
        // between notes cannot make it look silent.
        EXPECT_GT(peak(tone.size() * 2 / 5, tone.size() * 3 / 5), kFullScale / 20) << label << " is heard";
        EXPECT_LT(peak(0, tone.size()), kFullScale / 2) << label << " is moderate";
    }
    // A bad rate gives no samples at all, while a bad length or pitch is replaced by a usable one.
    for (const int rate : {0, -8000, 1000000000})
        EXPECT_TRUE(GenerateTone("hit", 1.0f, 1.0f, rate).empty()) << rate << " Hz is no sample rate";
}

// Sign changes per sample: twice the tone's frequency over the sample rate.
double CrossingRate(const std::vector<std::int16_t>& tone) {
    // Zero counts as positive, so a sample of exactly 0 between two positive ones adds no
    // crossing. The tone must not be empty, as its size is the divisor.
    int crossings = 0;
    for (std::size_t i = 1; i < tone.size(); ++i)
        if ((tone[i - 1] < 0) != (tone[i] < 0)) ++crossings;
    return static_cast<double>(crossings) / static_cast<double>(tone.size());
}

TEST(GenerateTone, ItsNoteComesFromTheNameAndRisesWithThePitch) {
    const std::vector<std::int16_t> once = GenerateTone("arrow", 1.0f, 1.0f, 44100);
    EXPECT_EQ(GenerateTone("arrow", 1.0f, 1.0f, 44100), once) << "the same clip always sounds the same";
    // The higher tone has half as many samples, but a rate per sample can be compared whatever the
    // length. The tolerance absorbs the few crossings gained or lost at the ends.
    EXPECT_NEAR(CrossingRate(GenerateTone("arrow", 1.0f, 2.0f, 44100)) / CrossingRate(once), 2.0, 0.1)
        << "pitch 2 is an octave up";

    // Crossings per second, rounded to whole numbers so that they can be compared exactly.
    std::vector<long> rates;
    for (const char* name : {"arrow", "sword", "gate", "coin", "horn", "drum", "bell", "step"})
        rates.push_back(std::lround(CrossingRate(GenerateTone(name, 1.0f, 1.0f, 44100)) * 44100.0));
    // unique only drops equal neighbours, so the rates must be sorted first. Three different notes
    // among eight names are enough, since names may share one.
    std::sort(rates.begin(), rates.end());
    EXPECT_GE(std::unique(rates.begin(), rates.end()) - rates.begin(), 3)
        << "clips are told apart by their note";
}

TEST(GenerateTone, MusicIsARunOfSeparateNotesNotOneLongBeep) {
    struct Case {
        float seconds;
        int atLeast;
        int atMost;
    };
    // 16 ms windows: quiet between notes, loud inside them.
    const int rate = 8000;
    const std::size_t window = 128;
    // A 1 s clip is a single note. The longer ones must hold between two and four notes a second:
    // 6 to 12 in 3 s, 20 to 40 in 10 s.
    for (const Case c : {Case{1.0f, 1, 1}, Case{3.0f, 6, 12}, Case{10.0f, 20, 40}}) {
        const std::vector<std::int16_t> tone = GenerateTone("theme", c.seconds, 1.0f, rate);
        int notes = 0;
        bool loud = false;
        // Windows overlap by three quarters, moving 32 samples or 4 ms at a time, so a short gap
        // is not missed for lying across two windows.
        for (std::size_t from = 0; from + window <= tone.size(); from += window / 4) {
            // The peak of a window and not a single sample, because a wave inside a loud note
            // passes through zero again and again.
            int most = 0;
            for (std::size_t i = from; i < from + window; ++i)
                most = std::max(most, std::abs(static_cast<int>(tone[i])));
            // Two thresholds keep one note from being counted twice: it begins above 1638 and ends
            // only below 327, and a level in between changes nothing. A note that fades or wavers
            // therefore still counts once.
            if (!loud && most > kFullScale / 20) {
                loud = true;
                ++notes;
            } else if (loud && most < kFullScale / 100) {
                loud = false;
            }
        }
        EXPECT_GE(notes, c.atLeast) << c.seconds << " s";
        EXPECT_LE(notes, c.atMost) << c.seconds << " s";
    }
}

}  // namespace
}  // namespace engine::testing
