#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace soundgen {

/// Samples per second of every generated clip: plenty for game sounds, and half the bytes of CD rate.
inline constexpr int kRate = 22050;

/// A mono signal, nominally within [-1, 1].
using Signal = std::vector<float>;

/// Silence of `seconds`, rounded to whole samples.
[[nodiscard]] Signal Silence(double seconds);
/// The sample index of `seconds` into a clip.
[[nodiscard]] std::size_t SampleAt(double seconds) noexcept;
/// The frequency of a MIDI note number (69 is A at 440 Hz).
[[nodiscard]] double NoteHz(int midi) noexcept;

/// White noise in [-1, 1] from a fixed seed, so a clip comes out the same on every run.
class Noise {
public:
    explicit Noise(std::string_view seed) noexcept;
    [[nodiscard]] float Next() noexcept;

private:
    std::uint32_t m_state;
};

/// A two-pole filter (the usual cookbook shapes), one sample at a time.
class Biquad {
public:
    [[nodiscard]] static Biquad LowPass(double hz, double q = 0.707);
    [[nodiscard]] static Biquad HighPass(double hz, double q = 0.707);
    [[nodiscard]] static Biquad BandPass(double hz, double q);
    /// Filters one sample.
    [[nodiscard]] float Process(float in) noexcept;
    /// Takes the shape of `other` but keeps its own state, for sweeps without clicks.
    void Retune(const Biquad& other) noexcept;

private:
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

enum class Wave { Sine, Triangle, Saw, SoftSquare };

/// How loud a voice is over its life: a rounded attack, an exponential decay with time constant
/// `decay` (0: none), and a rounded release into silence over the last `release` seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.01;

    [[nodiscard]] double At(double t, double length) const noexcept;
};

/// A pitched voice: a wave gliding exponentially from `fromHz` to `toHz` over its length, with an
/// optional vibrato and an optional low-pass of its own.
struct Tone {
    Wave wave = Wave::Sine;
    double fromHz = 440.0;
    double toHz = 0.0;  ///< 0: no glide
    double length = 0.2;
    double amplitude = 0.5;
    Envelope envelope;
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  ///< a fraction of the frequency
    double lowPassHz = 0.0;     ///< 0: unfiltered
};

/// A filtered noise burst; a band-pass may sweep its centre from `fromHz` to `toHz`.
struct Hiss {
    enum class Filter { LowPass, HighPass, BandPass };
    Filter filter = Filter::BandPass;
    double fromHz = 1000.0;
    double toHz = 0.0;  ///< 0: no sweep
    double q = 1.0;
    double length = 0.1;
    double amplitude = 0.5;
    Envelope envelope;
};

/// Struck metal or wood: sine partials at ratios of a base frequency, each dying away on its own.
struct Partial {
    double ratio = 1.0;
    double amplitude = 1.0;
    double decay = 0.2;
};
struct Strike {
    double baseHz = 500.0;
    std::vector<Partial> partials;
    double length = 0.4;
    double amplitude = 0.5;
};

/// A plucked string (a noise-filled delay line that smooths itself): the twang of a bow or a lute.
struct Pluck {
    double hz = 110.0;
    double length = 0.4;
    double amplitude = 0.5;
    double brightness = 0.5;  ///< 0 dull to 1 bright
    double sustain = 0.996;   ///< how little of the string's energy each pass loses
};

/// Adds a voice into `out`, starting `start` seconds in; whatever would fall past the end is dropped,
/// unless `wrap` is set (loops), which folds it onto the beginning so the loop joins seamlessly.
void Add(Signal& out, double start, const Tone& tone, bool wrap = false);
void Add(Signal& out, double start, const Hiss& hiss, Noise& noise, bool wrap = false);
void Add(Signal& out, double start, const Strike& strike, bool wrap = false);
void Add(Signal& out, double start, const Pluck& pluck, Noise& noise, bool wrap = false);

/// Scales the signal so that its loudest sample is `peak`.
void Normalize(Signal& signal, double peak);
/// Ramps the first and last `seconds` from and to silence, so a clip never starts or ends on a click.
void FadeEdges(Signal& signal, double seconds);
/// Cuts the tail after the last sample louder than `floor` times the peak (with a short margin), so no
/// clip carries seconds of inaudible decay.
void TrimTail(Signal& signal, double floor);
/// 16-bit samples, rounded and held within full scale.
[[nodiscard]] std::vector<std::int16_t> ToPcm(const Signal& signal);

}  // namespace soundgen
