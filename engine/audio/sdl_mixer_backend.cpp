#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Tones.
constexpr float kBlipSeconds = 0.03f;      // the shortest tone: anything shorter would not be heard
constexpr float kMusicFromSeconds = 1.5f;  // longer clips are music: a run of notes, not one long beep
constexpr float kNoteSeconds = 0.25f;      // one step of a music run at pitch 1
constexpr int kPhraseNotes = 8;            // a music run repeats after this many steps
constexpr float kPhraseSeconds = kNoteSeconds * static_cast<float>(kPhraseNotes);
constexpr double kLongestRealTone = 600.0;  // seconds; keeps a bad length from taking all memory
constexpr int kHighestSampleRate = 192000;
constexpr double kEffectAmplitude = 0.25 * 32767.0;
constexpr double kMusicAmplitude = 0.15 * 32767.0;  // music sits under the effects

// The mixer.
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kMixChannels = 32;
constexpr int kBufferFrames = 1024;
constexpr float kLowestPitch = 0.05f;  // pitches are fixed to 1/100 steps within these bounds
constexpr float kHighestPitch = 20.0f;
constexpr double kLongestToneChunk = 20.0;   // real seconds; longer music repeats its run instead
constexpr double kLongestFileChunk = 600.0;  // real seconds of a file played slower than recorded
constexpr double kRingTail = 0.05;           // a sound that ended with its clip may finish within this
constexpr std::size_t kSoundCacheLimit = 64;

// SDL_mixer's channels are one set per program: only one backend may hold them.
const SdlMixerBackend* g_openBackend = nullptr;

// A stable 32-bit hash (FNV-1a), so a clip's note is the same in every build and run.
std::uint32_t NameHash(const std::string& name) noexcept {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Two octaves of a pentatonic scale from 220 Hz: any two of its notes sound well together.
constexpr std::array<int, 10> kScale = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};

double NoteFrequency(int degree, double pitch, int sampleRate) noexcept {
    double frequency =
        220.0 * std::pow(2.0, kScale[static_cast<std::size_t>(degree) % kScale.size()] / 12.0) * pitch;
    // A note above what the rate can carry would fold back as noise: move it down by octaves.
    while (frequency > 0.45 * sampleRate) frequency *= 0.5;
    return frequency;
}

// 0 at x <= 0, 1 at x >= 1, a half cosine between: a fade without a corner.
double Ramp(double x) noexcept {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// One soft note into out[begin, end): a sine with a little of its octave, fading in and out so that it
// starts and ends at silence, and dying away a little over its length.
void AddNote(std::vector<std::int16_t>& out, std::size_t begin, std::size_t end, double frequency,
             double amplitude, int sampleRate) {
    if (end <= begin) return;
    const double count = static_cast<double>(end - begin);
    const double attack = std::max(1.0, std::min(0.01 * sampleRate, 0.25 * count));
    const double release = std::max(1.0, std::min(0.08 * sampleRate, 0.4 * count));
    const double step = 2.0 * kPi * frequency / sampleRate;
    for (std::size_t i = begin; i < end; ++i) {
        const double k = static_cast<double>(i - begin);
        const double envelope =
            Ramp(k / attack) * Ramp((count - 1.0 - k) / release) * std::exp(-0.7 * k / count);
        const double wave = (std::sin(step * k) + 0.25 * std::sin(2.0 * step * k)) / 1.25;
        out[i] = static_cast<std::int16_t>(std::lround(amplitude * envelope * wave));
    }
}

// The steps of a music run: a walk over the scale that the name decides.
std::array<int, kPhraseNotes> Melody(std::uint32_t hash) noexcept {
    std::array<int, kPhraseNotes> degrees{};
    int degree = static_cast<int>(hash % 5u);
    std::uint32_t bits = hash / 5u;
    for (int& d : degrees) {
        d = degree;
        degree = std::clamp(degree + static_cast<int>(bits % 5u) - 2, 0, static_cast<int>(kScale.size()) - 1);
        bits = bits / 5u + 0x9e3779b9u;
    }
    return degrees;
}

std::string ClipLabel(const AudioClip& clip) {
    if (!clip.Path().empty()) return clip.Path();
    return clip.Name().empty() ? std::string("(unnamed)") : clip.Name();
}

// Why a sound file named in content cannot be used, or nothing when it can be looked up.
std::optional<std::string> FileNameProblem(const std::string& file) {
    if (file.find('\0') != std::string::npos) return std::string("is not a file name");
    const std::filesystem::path path(file);
    if (path.has_root_path())
        return std::string("is an absolute path; name sound files inside the audio folder");
    for (const auto& part : path)
        if (part == "..") return std::string("leaves the audio folder (\"..\")");
    return std::nullopt;
}

// A pitch as a sound is made for it: in 1/100 steps, so that varied pitches share their sounds.
float SoundPitch(float pitch) noexcept {
    return std::clamp(std::round(pitch * 100.0f) / 100.0f, kLowestPitch, kHighestPitch);
}

int MixerVolume(const AudioSource& source) noexcept {
    if (source.mute || !(source.volume > 0.0f)) return 0;
    if (source.volume >= 1.0f) return MIX_MAX_VOLUME;
    return std::clamp(static_cast<int>(std::lround(source.volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

bool SameClip(const std::weak_ptr<AudioClip>& a, const std::shared_ptr<AudioClip>& b) noexcept {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

std::vector<std::int16_t> GenerateTone(const std::string& name, float seconds, float pitch, int sampleRate) {
    if (sampleRate <= 0 || sampleRate > kHighestSampleRate) return {};
    if (!std::isfinite(seconds) || seconds < kBlipSeconds) seconds = kBlipSeconds;
    if (!std::isfinite(pitch) || !(pitch > 0.0f)) pitch = 1.0f;
    const double realSeconds = std::min(static_cast<double>(seconds) / pitch, kLongestRealTone);
    const auto count = static_cast<std::size_t>(std::llround(realSeconds * sampleRate));
    std::vector<std::int16_t> samples(count, 0);
    const std::uint32_t hash = NameHash(name);

    if (seconds <= kMusicFromSeconds) {
        AddNote(samples, 0, count, NoteFrequency(static_cast<int>(hash % kScale.size()), pitch, sampleRate),
                kEffectAmplitude, sampleRate);
        return samples;
    }
    // Music: short notes on a repeating walk, each rounded off on its own, the last one cut to the clip.
    const std::array<int, kPhraseNotes> melody = Melody(hash);
    const double stepSamples = static_cast<double>(kNoteSeconds) / pitch * sampleRate;
    const double minimumNote = 0.02 * sampleRate;
    for (std::size_t step = 0;; ++step) {
        const auto begin = static_cast<std::size_t>(std::llround(static_cast<double>(step) * stepSamples));
        if (begin >= count) break;
        // Every fourth note is held longer, the others leave a short breath before the next.
        const double length = stepSamples * (step % 4 == 3 ? 1.0 : 0.8);
        const std::size_t end = std::min(count, begin + static_cast<std::size_t>(std::llround(length)));
        if (static_cast<double>(end - begin) < minimumNote) break;
        AddNote(samples, begin, end, NoteFrequency(melody[step % kPhraseNotes], pitch, sampleRate),
                kMusicAmplitude, sampleRate);
    }
    return samples;
}

// A sound ready for the mixer: made for one clip at one pitch.
struct Sound {
    std::weak_ptr<AudioClip> clip;
    std::string file;  // what it was made from, so that a changed clip gets a new sound
    float length = 0.0f;
    float pitch = 1.0f;
    bool tone = false;
    bool repeat = false;                // a long tone that loops its run until the clip ends
    std::vector<std::int16_t> samples;  // its own samples (tones, files at another pitch)
    Mix_Chunk* chunk = nullptr;
    bool ownsChunk = true;
    double seconds = 0.0;
    std::uint64_t lastUse = 0;
    bool reportedFailure = false;

    ~Sound() {
        if (chunk != nullptr && ownsChunk) Mix_FreeChunk(chunk);
    }
};

// A clip's sound file, loaded once; a file that cannot be used is reported once and not tried again.
struct LoadedFile {
    std::weak_ptr<AudioClip> clip;
    std::string file;
    Mix_Chunk* chunk = nullptr;  // nullptr: it failed

    ~LoadedFile() {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
};

// What a source holds on a mixer channel.
struct Slot {
    bool held = false;
    Ref<AudioSource> source;
    Sound* sound = nullptr;
    bool loop = false;          // the source loops its clip
    bool channelLoops = false;  // the mixer repeats the sound (a looped clip, or long music)
    int volume = -1;
    double startedAt = 0.0;
    double clipEndsAt = 0.0;  // when the source's clip ends, in the engine's real time
    double ringsUntil = 0.0;  // a sound whose clip ended may go on until then (a blip, the last frame)
};

struct SdlMixerBackend::Mixer {
    std::filesystem::path audioDir;
    int frequency = kFrequency;
    int channels = kOutputChannels;
    std::vector<Slot> slots;
    std::vector<std::unique_ptr<Sound>> sounds;
    std::vector<std::unique_ptr<LoadedFile>> files;
    std::uint64_t uses = 0;
    bool paused = false;
    double pausedAt = 0.0;
    bool warnedBusy = false;

    ~Mixer() { Shut(); }

    void Shut() noexcept {
        Mix_HaltChannel(-1);
        slots.clear();
        sounds.clear();  // frees the chunks while the mixer is still open
        files.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int ChannelOf(const AudioSource& source) const noexcept {
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].held && slots[i].source && slots[i].source.Refers(&source))
                return static_cast<int>(i);
        return -1;
    }

    void Release(int channel) noexcept {
        Mix_HaltChannel(channel);
        slots[static_cast<std::size_t>(channel)] = Slot{};
    }

    // The clip's file as the mixer loaded it, or nullptr (reported once) when it cannot be used.
    Mix_Chunk* FileChunk(const std::shared_ptr<AudioClip>& clip, const AudioSource& source) {
        for (const auto& f : files)
            if (SameClip(f->clip, clip) && f->file == clip->file) return f->chunk;
        auto loaded = std::make_unique<LoadedFile>();
        loaded->clip = clip;
        loaded->file = clip->file;
        const std::string label = "AudioClip " + ClipLabel(*clip) + ": sound file \"" + clip->file + "\" ";
        if (const auto problem = FileNameProblem(clip->file)) {
            Log::Error(label + *problem + "; its tone plays instead", &source);
        } else {
            const std::filesystem::path path = audioDir / clip->file;
            // The file is opened and closed here rather than handed over: SDL_mixer 2.6 loses a file of
            // 4 to 11 bytes that it was asked to close.
            std::string why;
            if (SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb"); stream == nullptr) {
                why = SDL_GetError();
            } else {
                loaded->chunk = Mix_LoadWAV_RW(stream, 0);
                if (loaded->chunk == nullptr) why = Mix_GetError();
                SDL_RWclose(stream);
            }
            if (loaded->chunk == nullptr)
                Log::Error(label + "cannot be loaded from " + path.string() + ": " + why +
                               "; its tone plays instead",
                           &source);
        }
        files.push_back(std::move(loaded));
        return files.back()->chunk;
    }

    // The file's samples `pitch` times faster (linear interpolation between neighbouring frames).
    std::vector<std::int16_t> Resample(const Mix_Chunk& chunk, float pitch) const {
        const std::size_t frameSamples = static_cast<std::size_t>(channels);
        const std::size_t frames = chunk.alen / (sizeof(std::int16_t) * frameSamples);
        if (frames == 0) return {};
        const auto* in = reinterpret_cast<const std::int16_t*>(chunk.abuf);
        const std::size_t outFrames =
            std::clamp<std::size_t>(static_cast<std::size_t>(static_cast<double>(frames) / pitch), 1,
                                    static_cast<std::size_t>(kLongestFileChunk * frequency));
        std::vector<std::int16_t> out(outFrames * frameSamples);
        for (std::size_t g = 0; g < outFrames; ++g) {
            const double position = static_cast<double>(g) * pitch;
            const std::size_t i = std::min(static_cast<std::size_t>(position), frames - 1);
            const std::size_t j = std::min(i + 1, frames - 1);
            const double t = position - static_cast<double>(i);
            for (std::size_t c = 0; c < frameSamples; ++c) {
                const double a = in[i * frameSamples + c];
                const double b = in[j * frameSamples + c];
                out[g * frameSamples + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
            }
        }
        return out;
    }

    Sound* SoundFor(const std::shared_ptr<AudioClip>& clip, float pitch, const AudioSource& source) {
        const float length = std::isfinite(clip->length) ? std::max(clip->length, 0.0f) : 0.0f;
        for (const auto& s : sounds)
            if (SameClip(s->clip, clip) && s->pitch == pitch && s->file == clip->file &&
                s->length == length) {
                s->lastUse = ++uses;
                return s.get();
            }

        auto sound = std::make_unique<Sound>();
        sound->clip = clip;
        sound->file = clip->file;
        sound->length = length;
        sound->pitch = pitch;
        sound->lastUse = ++uses;
        Mix_Chunk* file = clip->file.empty() ? nullptr : FileChunk(clip, source);
        if (file != nullptr && pitch == 1.0f) {
            sound->chunk = file;
            sound->ownsChunk = false;
            sound->seconds = static_cast<double>(file->alen) / (sizeof(std::int16_t) * channels * frequency);
        } else {
            if (file != nullptr) {
                sound->samples = Resample(*file, pitch);
            } else {
                sound->tone = true;
                float toneSeconds = length;
                if (toneSeconds > kMusicFromSeconds && toneSeconds / pitch > kLongestToneChunk) {
                    // Long music: a few whole runs, looped until the clip ends.
                    const double runs = std::max(1.0, std::floor(kLongestToneChunk * pitch / kPhraseSeconds));
                    toneSeconds = static_cast<float>(runs) * kPhraseSeconds;
                    sound->repeat = true;
                }
                const std::string name = clip->Name().empty() ? clip->Path() : clip->Name();
                const std::vector<std::int16_t> mono = GenerateTone(name, toneSeconds, pitch, frequency);
                sound->samples.resize(mono.size() * static_cast<std::size_t>(channels));
                for (std::size_t i = 0; i < mono.size(); ++i)
                    for (int c = 0; c < channels; ++c)
                        sound->samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                            mono[i];
            }
            if (sound->samples.empty()) sound->samples.assign(static_cast<std::size_t>(channels), 0);
            const std::size_t bytes = sound->samples.size() * sizeof(std::int16_t);
            sound->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                                             static_cast<Uint32>(bytes));
            if (sound->chunk == nullptr) {
                Log::Error(
                    "AudioClip " + ClipLabel(*clip) + ": the mixer cannot take its sound: " + Mix_GetError(),
                    &source);
                return nullptr;
            }
            sound->seconds = static_cast<double>(sound->samples.size()) / (channels * frequency);
        }
        Trim();
        sounds.push_back(std::move(sound));
        return sounds.back().get();
    }

    // Lets go of sounds no channel plays once there are many: those of clips that are gone first, then
    // the ones used longest ago.
    void Trim() {
        if (sounds.size() < kSoundCacheLimit) return;
        auto inUse = [&](const Sound* s) {
            return std::any_of(slots.begin(), slots.end(), [&](const Slot& slot) { return slot.sound == s; });
        };
        std::erase_if(sounds,
                      [&](const std::unique_ptr<Sound>& s) { return s->clip.expired() && !inUse(s.get()); });
        while (sounds.size() >= kSoundCacheLimit) {
            auto oldest = sounds.end();
            for (auto it = sounds.begin(); it != sounds.end(); ++it)
                if (!inUse(it->get()) && (oldest == sounds.end() || (*it)->lastUse < (*oldest)->lastUse))
                    oldest = it;
            if (oldest == sounds.end()) break;
            sounds.erase(oldest);
        }
        // A file of a clip that is gone goes with the last sound made from it.
        std::erase_if(files, [&](const std::unique_ptr<LoadedFile>& f) {
            return f->clip.expired() && std::none_of(sounds.begin(), sounds.end(), [&](const auto& s) {
                       return f->chunk != nullptr && s->chunk == f->chunk;
                   });
        });
    }
};

SdlMixerBackend::SdlMixerBackend() = default;

SdlMixerBackend::~SdlMixerBackend() {
    if (Engine* engine = Engine::Current())
        if (AudioSystem* audio = engine->FindService<AudioSystem>();
            audio != nullptr && audio->Output() == this)
            audio->SetOutput(nullptr);
    Close();
}

bool SdlMixerBackend::Open(const std::filesystem::path& audioDir, std::string& error) {
    Close();
    if (g_openBackend != nullptr) {
        error = "another sound backend has the mixer open; close it first";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return false;
    }
    (void)Mix_Init(MIX_INIT_OGG);  // without it ogg files fail to load, each with its own error
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) != 0) {
        error = std::string("cannot open the sound device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    auto mixer = std::make_unique<Mixer>();  // from here on it closes everything again on failure
    Uint16 format = 0;
    if (Mix_QuerySpec(&mixer->frequency, &format, &mixer->channels) == 0 || format != AUDIO_S16SYS ||
        mixer->channels <= 0) {
        error = "the sound device did not take 16-bit samples";
        return false;
    }
    const int channels = Mix_AllocateChannels(kMixChannels);
    if (channels <= 0) {
        error = std::string("the mixer has no channels: ") + Mix_GetError();
        return false;
    }
    mixer->slots.resize(static_cast<std::size_t>(channels));
    mixer->audioDir = audioDir;
    m_mixer = std::move(mixer);
    g_openBackend = this;
    return true;
}

void SdlMixerBackend::Close() noexcept {
    if (!m_mixer) return;
    m_mixer.reset();
    g_openBackend = nullptr;
}

bool SdlMixerBackend::IsOpen() const noexcept {
    return m_mixer != nullptr;
}

void SdlMixerBackend::Play(AudioSource& source) {
    if (!m_mixer || source.clip == nullptr) return;
    Mixer& m = *m_mixer;
    const int held = m.ChannelOf(source);
    // A pitch of 0 or less holds the clip where it is: nothing to hear.
    if (!std::isfinite(source.pitch) || !(source.pitch > 0.0f)) {
        if (held >= 0) m.Release(held);
        return;
    }
    Sound* sound = m.SoundFor(source.clip, SoundPitch(source.pitch), source);
    if (sound == nullptr) {
        if (held >= 0) m.Release(held);
        return;
    }
    const bool loop = source.loop || sound->repeat;
    const int channel = Mix_PlayChannel(held, sound->chunk, loop ? -1 : 0);
    if (channel < 0) {
        if (held >= 0) m.Release(held);
        if (Mix_Playing(-1) < static_cast<int>(m.slots.size())) {
            if (!sound->reportedFailure)
                Log::Error(
                    "AudioClip " + ClipLabel(*source.clip) + ": the mixer cannot play it: " + Mix_GetError(),
                    &source);
            sound->reportedFailure = true;
        } else if (!m.warnedBusy) {
            Log::Warning("AudioSource: all " + std::to_string(m.slots.size()) +
                             " sound channels are busy; \"" + ClipLabel(*source.clip) +
                             "\" is not heard (later sounds without a free channel are skipped silently)",
                         &source);
            m.warnedBusy = true;
        }
        return;
    }
    if (static_cast<std::size_t>(channel) >= m.slots.size()) {
        Mix_HaltChannel(channel);
        return;
    }
    const double now = Time::RealTime();
    const double clipSeconds = std::isfinite(source.clip->length) ? std::max(source.clip->length, 0.0f) : 0.0;
    const double heard = std::max(clipSeconds, static_cast<double>(kBlipSeconds)) / source.pitch + kRingTail;
    Slot& slot = m.slots[static_cast<std::size_t>(channel)];
    slot = Slot{};
    slot.held = true;
    slot.source = Ref<AudioSource>(&source);
    slot.sound = sound;
    slot.loop = source.loop;
    slot.channelLoops = loop;
    slot.volume = MixerVolume(source);
    slot.startedAt = now;
    slot.clipEndsAt = now + clipSeconds / source.pitch;
    slot.ringsUntil = now + (sound->repeat ? heard : std::min(sound->seconds, heard));
    Mix_Volume(channel, slot.volume);
    if (m.paused) Mix_Pause(channel);
}

void SdlMixerBackend::Sync(const std::vector<Ref<AudioSource>>& sources, bool paused) {
    if (!m_mixer) return;
    Mixer& m = *m_mixer;
    const double now = Time::RealTime();
    if (paused != m.paused) {
        if (paused) {
            Mix_Pause(-1);
            m.pausedAt = now;
        } else {
            // Paused time does not count towards the ends of the clips.
            const double held = now - m.pausedAt;
            for (Slot& slot : m.slots) {
                slot.clipEndsAt += held;
                slot.ringsUntil += held;
            }
            Mix_Resume(-1);
        }
        m.paused = paused;
    }
    const double frame = Time::UnscaledDeltaTime();
    for (std::size_t i = 0; i < m.slots.size(); ++i) {
        Slot& slot = m.slots[i];
        if (!slot.held) continue;
        const AudioSource* source = slot.source.Get();
        const bool active = source != nullptr &&
                            std::any_of(sources.begin(), sources.end(),
                                        [&](const Ref<AudioSource>& s) { return s && s.Refers(source); });
        bool keep = false;
        if (active) {
            // A clip that came to its end (not one stopped early) finishes its sound: a blip is longer than
            // its clip, and the clip's end was seen up to a frame late.
            keep = source->IsPlaying() ||
                   (!slot.loop && !paused && now + frame + 1e-6 >= slot.clipEndsAt && now < slot.ringsUntil);
        }
        if (!keep) {
            m.Release(static_cast<int>(i));
            continue;
        }
        const int volume = MixerVolume(*source);
        if (volume != slot.volume) {
            Mix_Volume(static_cast<int>(i), volume);
            slot.volume = volume;
        }
    }
}

int SdlMixerBackend::ChannelCount() const noexcept {
    return m_mixer ? static_cast<int>(m_mixer->slots.size()) : 0;
}

int SdlMixerBackend::ChannelOf(const AudioSource& source) const noexcept {
    return m_mixer ? m_mixer->ChannelOf(source) : -1;
}

SdlMixerBackend::ChannelState SdlMixerBackend::Channel(int channel) const noexcept {
    ChannelState state;
    if (!m_mixer || channel < 0 || channel >= ChannelCount()) return state;
    const Slot& slot = m_mixer->slots[static_cast<std::size_t>(channel)];
    state.held = slot.held;
    state.playing = Mix_Playing(channel) != 0;
    state.paused = Mix_Paused(channel) != 0;
    state.volume = Mix_Volume(channel, -1);
    if (slot.held && slot.sound != nullptr) {
        state.looping = slot.channelLoops;
        state.tone = slot.sound->tone;
        state.seconds = slot.sound->seconds;
        state.startedAt = slot.startedAt;
    }
    return state;
}

}  // namespace engine
