/*
 * Renders short synthetic sounds into float buffers at kRate. Each Add overload fills a voice
 * buffer of its own, shapes it with an envelope and hands it to Mix, which scales it to the
 * requested peak and sums it into the caller's signal. Nothing limits that sum, so overlapping
 * voices can pass 1 until Normalize rescales them or ToPcm clamps them. Noisy voices draw from a
 * generator the caller owns, so the order of Add calls decides which random samples each gets.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// 0 at x <= 0, 1 at x >= 1, a half cosine between: a fade without a corner.
double Ramp(double x) noexcept {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

// The phase counts cycles, not radians, and must lie in [0, 1): triangle and saw are straight
// lines over that range and would run past 1 outside it. The triangle gives -1 at 0, 0 at 0.25 and
// 1 at 0.5.
double WaveAt(Wave wave, double phase) noexcept {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::SoftSquare:
            // A saturated sine: the hollow sound of a square without its harsh, folding top end.
            return std::tanh(2.5 * std::sin(kTwoPi * phase)) / std::tanh(2.5);
    }
    return 0.0;
}

// Frequency `t` seconds into a glide of `length` from `from` to `to` (exponential, as the ear hears it).
double Glide(double from, double to, double t, double length) noexcept {
    // A glide from 400 to 100 Hz is at 200 Hz halfway, equal times covering equal musical
    // intervals. The clamp holds the end pitch.
    if (to <= 0.0 || length <= 0.0) return from;
    return from * std::pow(to / from, std::clamp(t / length, 0.0, 1.0));
}

// A voice is rendered on its own, brought to its own peak, then mixed: `amplitude` then reads as how
// loud the voice is, whatever its filter or envelope did to it.
void Mix(Signal& out, double start, Signal voice, double amplitude, bool wrap) {
    Normalize(voice, amplitude);
    // Wrapping takes a remainder by the size, which must not be 0.
    if (out.empty()) return;
    const std::size_t begin = SampleAt(start);
    for (std::size_t k = 0; k < voice.size(); ++k) {
        std::size_t i = begin + k;
        if (i >= out.size()) {
            if (!wrap) break;
            // With 100 samples in the loop, a voice of 30 starting at 90 puts its last 20 on
            // samples 0 to 19. A voice longer than the loop goes round again and adds to itself.
            i %= out.size();
        }
        out[i] += voice[k];
    }
}

}  // namespace

Signal Silence(double seconds) {
    return Signal(SampleAt(seconds), 0.0f);
}

std::size_t SampleAt(double seconds) noexcept {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kRate));
}

double NoteHz(int midi) noexcept {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Noise::Noise(std::string_view seed) noexcept : m_state(2166136261u) {
    for (const char c : seed) {
        // The unsigned cast gives the same hash whether or not char is signed on the platform.
        m_state ^= static_cast<std::uint8_t>(c);
        m_state *= 16777619u;
    }
    if (m_state == 0) m_state = 1;  // the generator below would stay at 0 for ever
}

// A xorshift step never turns a nonzero state into 0, so states run from 1 to 4294967295, and the
// division maps the largest to exactly 1.
float Noise::Next() noexcept {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(static_cast<double>(m_state) / 2147483647.5 - 1.0);
}

// The cutoff is capped at 9922.5 Hz, short of half the sample rate, where alpha would shrink to 0.
// Dividing by a0 here spares Process that division. Steady input passes at gain 1.
Biquad Biquad::LowPass(double hz, double q) {
    const double w = kTwoPi * std::min(hz, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = (1.0 - std::cos(w)) / 2.0 / a0;
    f.b1 = (1.0 - std::cos(w)) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * std::cos(w) / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double hz, double q) {
    const double w = kTwoPi * std::min(hz, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = (1.0 + std::cos(w)) / 2.0 / a0;
    f.b1 = -(1.0 + std::cos(w)) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * std::cos(w) / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

// Gain is 1 at the centre frequency whatever q is; a higher q only narrows the band.
Biquad Biquad::BandPass(double hz, double q) {
    const double w = kTwoPi * std::min(hz, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = alpha / a0;
    f.b1 = 0.0;
    f.b2 = -alpha / a0;
    f.a1 = -2.0 * std::cos(w) / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

float Biquad::Process(float in) noexcept {
    const double y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must move first, or both slots would hold the newest sample.
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = y;
    return static_cast<float>(y);
}

void Biquad::Retune(const Biquad& other) noexcept {
    b0 = other.b0;
    b1 = other.b1;
    b2 = other.b2;
    a1 = other.a1;
    a2 = other.a2;
}

double Envelope::At(double t, double length) const noexcept {
    double gain = attack > 0.0 ? Ramp(t / attack) : 1.0;
    // Decay counts from the end of the attack, where its factor is 1, so the two join without a
    // step. In a voice shorter than attack plus release, the ramps overlap and multiply, and full
    // level is never reached.
    if (decay > 0.0 && t > attack) gain *= std::exp(-(t - attack) / decay);
    if (release > 0.0) gain *= Ramp((length - t) / release);
    return gain;
}

void Add(Signal& out, double start, const Tone& tone, bool wrap) {
    Signal voice = Silence(tone.length);
    double phase = 0.0;
    for (std::size_t i = 0; i < voice.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double hz = Glide(tone.fromHz, tone.toHz, t, tone.length);
        if (tone.vibratoDepth > 0.0) hz *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        voice[i] = static_cast<float>(WaveAt(tone.wave, phase) * tone.envelope.At(t, tone.length));
        // Phase is summed step by step because the pitch may change at each sample; multiplying
        // the current pitch by t would make the wave jump. At 441 Hz a step is 0.02 of a cycle.
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    if (tone.lowPassHz > 0.0) {
        Biquad filter = Biquad::LowPass(tone.lowPassHz);
        for (float& s : voice) s = filter.Process(s);
    }
    Mix(out, start, std::move(voice), tone.amplitude, wrap);
}

void Add(Signal& out, double start, const Hiss& hiss, Noise& noise, bool wrap) {
    auto shape = [&hiss](double hz) {
        switch (hiss.filter) {
            case Hiss::Filter::LowPass:
                return Biquad::LowPass(hz, hiss.q);
            case Hiss::Filter::HighPass:
                return Biquad::HighPass(hz, hiss.q);
            case Hiss::Filter::BandPass:
                break;
        }
        return Biquad::BandPass(hz, hiss.q);
    };
    Signal voice = Silence(hiss.length);
    Biquad filter = shape(hiss.fromHz);
    constexpr std::size_t kRetuneEvery = 16;  // often enough that a sweep sounds smooth
    for (std::size_t i = 0; i < voice.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Retune swaps only the coefficients. Assigning a new filter would clear its history and
        // click every 16 samples.
        if (hiss.toHz > 0.0 && i % kRetuneEvery == 0)
            filter.Retune(shape(Glide(hiss.fromHz, hiss.toHz, t, hiss.length)));
        // The envelope comes after the filter, so the filter's ringing cannot blur the fades.
        voice[i] = static_cast<float>(filter.Process(noise.Next()) * hiss.envelope.At(t, hiss.length));
    }
    Mix(out, start, std::move(voice), hiss.amplitude, wrap);
}

void Add(Signal& out, double start, const Strike& strike, bool wrap) {
    Signal voice = Silence(strike.length);
    const Envelope edges{0.001, 0.0, 0.02};
    for (const Partial& p : strike.partials) {
        const double hz = strike.baseHz * p.ratio;
        if (hz >= 0.45 * kRate) continue;  // it would fold back as a false, lower note
        for (std::size_t i = 0; i < voice.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Partial amplitudes set only the balance between partials, since Mix rescales the
            // sum. The decay is a divisor and must be above 0.
            voice[i] += static_cast<float>(p.amplitude * std::exp(-t / p.decay) * std::sin(kTwoPi * hz * t));
        }
    }
    for (std::size_t i = 0; i < voice.size(); ++i)
        voice[i] *= static_cast<float>(edges.At(static_cast<double>(i) / kRate, strike.length));
    Mix(out, start, std::move(voice), strike.amplitude, wrap);
}

void Add(Signal& out, double start, const Pluck& pluck, Noise& noise, bool wrap) {
    // The averaging step delays by half a sample, so the line is that much shorter; reading it between
    // samples keeps high notes in tune with the other voices.
    const double delay = std::max(2.0, kRate / pluck.hz - 0.5);
    // At 110 Hz the delay is about 199.95 and the size 202. The two extra slots keep both
    // interpolated reads clear of the slot about to be overwritten.
    const std::size_t size = static_cast<std::size_t>(std::ceil(delay)) + 2;
    std::vector<double> line(size, 0.0);
    double smooth = 0.0;
    // The lower clamp keeps this below 1; at 1 no noise would enter the line and the string would
    // be silent.
    const double keep = 1.0 - std::clamp(pluck.brightness, 0.05, 1.0);
    for (double& s : line) {
        smooth = keep * smooth + (1.0 - keep) * noise.Next();  // a duller pluck starts from duller noise
        s = smooth;
    }
    Signal voice = Silence(pluck.length);
    std::size_t write = 0;
    double previous = 0.0;
    const Envelope edges{0.0, 0.0, 0.02};
    for (std::size_t i = 0; i < voice.size(); ++i) {
        // Adding the size keeps the position positive before the unsigned cast.
        const double back = static_cast<double>(write) + static_cast<double>(size) - delay;
        const auto whole = static_cast<std::size_t>(std::floor(back));
        const double frac = back - std::floor(back);
        const double a = line[whole % size];
        const double b = line[(whole + 1) % size];
        const double read = a + (b - a) * frac;
        // Averaging neighbours wears down high frequencies fastest, so the tone mellows as it
        // fades; sustain below 1 makes the rest die away too.
        const double next = pluck.sustain * 0.5 * (read + previous);
        previous = read;
        line[write] = next;
        write = (write + 1) % size;
        voice[i] = static_cast<float>(read * edges.At(static_cast<double>(i) / kRate, pluck.length));
    }
    Mix(out, start, std::move(voice), pluck.amplitude, wrap);
}

void Normalize(Signal& signal, double peak) {
    float loudest = 0.0f;
    for (const float s : signal) loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale and would divide by 0.
    if (loudest <= 0.0f) return;
    const auto gain = static_cast<float>(peak / loudest);
    for (float& s : signal) s *= gain;
}

void FadeEdges(Signal& signal, double seconds) {
    // Half the signal at most, so the two ramps never overlap. The outermost samples become
    // exactly 0.
    const std::size_t n = std::min(SampleAt(seconds), signal.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const auto gain = static_cast<float>(Ramp(static_cast<double>(i) / static_cast<double>(n)));
        signal[i] *= gain;
        signal[signal.size() - 1 - i] *= gain;
    }
}

// The threshold follows the signal's own peak, so loud and quiet clips are cut alike. The new end
// may not be 0, so FadeEdges belongs after this.
void TrimTail(Signal& signal, double floor) {
    float loudest = 0.0f;
    for (const float s : signal) loudest = std::max(loudest, std::abs(s));
    const auto threshold = static_cast<float>(floor * loudest);
    std::size_t last = signal.size();
    while (last > 0 && std::abs(signal[last - 1]) <= threshold) --last;
    // The min lets the margin only shorten the signal, never pad it. Pure silence keeps at most
    // the margin.
    signal.resize(std::min(signal.size(), last + SampleAt(0.01)));
}

std::vector<std::int16_t> ToPcm(const Signal& signal) {
    std::vector<std::int16_t> pcm(signal.size());
    // Clamping comes first because a value beyond 16 bits would not survive the cast. Full scale
    // is symmetric: -1 gives -32767.
    for (std::size_t i = 0; i < signal.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(signal[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

}  // namespace soundgen
