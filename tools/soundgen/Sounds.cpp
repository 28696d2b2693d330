#include "tools/soundgen/Sounds.h"

#include <string_view>
#include <utility>
#include <vector>

namespace soundgen {
namespace {

using Filter = Hiss::Filter;

// The recipes write voices by position, as Synth.h declares their fields:
//   Tone{wave, fromHz, toHz (0: steady), length, amplitude, {attack, decay, release}, vibratoHz,
//        vibratoDepth, lowPassHz}
//   Hiss{filter, fromHz, toHz (0: steady), q, length, amplitude, {attack, decay, release}}
//   Strike{baseHz, partials, length, amplitude}     Pluck{hz, length, amplitude, brightness, sustain}
// Times are in seconds, amplitudes are each voice's own peak before the clip is brought to its loudness.

// How loud the kinds are against each other: blows and deaths stand out from the music, shots a little
// less (there are many), the interface stays polite.
constexpr double kLoud = 0.8;
constexpr double kBattle = 0.7;
constexpr double kInterface = 0.5;
constexpr double kMusic = 0.7;

// Below this share of its peak a dying sound is lost under everything else, so the file stops there.
constexpr double kAudibleFloor = 0.003;

// Every effect ends the same way: no inaudible tail, no click at either end, and its own place in the mix.
Signal Finish(Signal s, double peak) {
    TrimTail(s, kAudibleFloor);
    FadeEdges(s, 0.002);
    Normalize(s, peak);
    return s;
}

// Struck materials, as ratios of their lowest partial with how fast each dies away.
std::vector<Partial> Metal(double decay) {
    return {
        {1.0, 1.0, decay}, {2.76, 0.6, decay * 0.6}, {5.40, 0.35, decay * 0.35}, {8.93, 0.2, decay * 0.2}};
}
std::vector<Partial> Wood(double decay) {
    return {{1.0, 1.0, decay}, {2.57, 0.45, decay * 0.5}, {4.2, 0.2, decay * 0.3}};
}
std::vector<Partial> Bell(double decay) {
    return {{1.0, 1.0, decay},        {2.0, 0.5, decay * 0.8},  {2.4, 0.35, decay * 0.6},
            {3.0, 0.25, decay * 0.5}, {4.2, 0.15, decay * 0.4}, {5.4, 0.1, decay * 0.3}};
}

// A short bright tick: the front of a click or of a metal strike.
void Tick(Signal& s, double at, Noise& noise, double amplitude) {
    Add(s, at, Hiss{Filter::HighPass, 4500.0, 0.0, 0.7, 0.015, amplitude, {0.0005, 0.003, 0.005}}, noise);
}

// A low punch: something soft and heavy taking a blow.
void Thump(Signal& s, double at, double fromHz, double toHz, double length, double amplitude) {
    Add(s, at, Tone{Wave::Sine, fromHz, toHz, length, amplitude, {0.001, length * 0.3, 0.02}});
}

// A wooden knock: a resonant band of noise with the body of the wood under it.
void Knock(Signal& s, double at, double hz, Noise& noise, double amplitude) {
    Add(s, at, Hiss{Filter::BandPass, hz, 0.0, 7.0, 0.16, amplitude, {0.0005, 0.04, 0.02}}, noise);
    Add(s, at, Strike{hz * 0.5, Wood(0.05), 0.16, amplitude * 0.6});
}

// ---------------------------------------------------------------------------------------------
// Shots and blows (by the shooter's kind)

Signal ShootBow() {
    // The string's twang, the stave's knock and the arrow leaving.
    Noise noise("shoot-bow");
    Signal s = Silence(0.38);
    Add(s, 0.0, Pluck{110.0, 0.38, 0.9, 0.75, 0.993}, noise);
    Thump(s, 0.0, 260.0, 160.0, 0.1, 0.35);
    Add(s, 0.004, Hiss{Filter::BandPass, 1800.0, 4200.0, 1.5, 0.14, 0.3, {0.01, 0.04, 0.03}}, noise);
    return Finish(std::move(s), kBattle);
}

Signal ShootStone() {
    // A sling's whoosh rising as the stone leaves.
    Noise noise("shoot-stone");
    Signal s = Silence(0.32);
    Add(s, 0.0, Hiss{Filter::BandPass, 380.0, 1600.0, 2.2, 0.32, 0.9, {0.14, 0.08, 0.06}}, noise);
    Add(s, 0.0, Hiss{Filter::BandPass, 900.0, 2600.0, 4.0, 0.28, 0.35, {0.12, 0.06, 0.05}}, noise);
    return Finish(std::move(s), kBattle);
}

Signal ShootStrong() {
    // A heavy crossbow: the trigger's snap, a low thick string and the stock's thud.
    Noise noise("shoot-strong");
    Signal s = Silence(0.42);
    Tick(s, 0.0, noise, 0.8);
    Add(s, 0.008, Pluck{73.4, 0.41, 1.0, 0.9, 0.995}, noise);
    Thump(s, 0.008, 140.0, 55.0, 0.2, 0.6);
    return Finish(std::move(s), kBattle);
}

Signal ShootSpear() {
    // A low thrust through the air ending in a short wooden knock.
    Noise noise("shoot-spear");
    Signal s = Silence(0.34);
    Add(s, 0.0, Hiss{Filter::BandPass, 260.0, 780.0, 1.6, 0.2, 0.8, {0.06, 0.07, 0.04}}, noise);
    Knock(s, 0.17, 620.0, noise, 0.55);
    return Finish(std::move(s), kBattle);
}

Signal ShootSword() {
    // Steel on steel: a clang with a bright scrape.
    Noise noise("shoot-sword");
    Signal s = Silence(0.48);
    Add(s, 0.0, Strike{640.0, Metal(0.22), 0.48, 0.8});
    Add(s, 0.0, Strike{905.0, Metal(0.14), 0.4, 0.4});  // a second blade, out of tune with the first
    Tick(s, 0.0, noise, 0.7);
    Add(s, 0.004, Hiss{Filter::BandPass, 5200.0, 3800.0, 2.0, 0.16, 0.2, {0.005, 0.05, 0.03}}, noise);
    return Finish(std::move(s), kLoud);
}

Signal ShootClub() {
    // A blunt, heavy swing landing.
    Noise noise("shoot-club");
    Signal s = Silence(0.32);
    Thump(s, 0.0, 115.0, 42.0, 0.3, 1.0);
    Add(s, 0.0, Hiss{Filter::LowPass, 750.0, 0.0, 0.8, 0.09, 0.55, {0.001, 0.025, 0.02}}, noise);
    Knock(s, 0.0, 240.0, noise, 0.3);
    return Finish(std::move(s), kLoud);
}

// ---------------------------------------------------------------------------------------------
// Hits (by the material hit)

Signal HurtBody() {
    // A dull punch into flesh and cloth.
    Noise noise("hurt-body");
    Signal s = Silence(0.24);
    Thump(s, 0.0, 170.0, 70.0, 0.2, 0.9);
    Add(s, 0.0, Hiss{Filter::LowPass, 1300.0, 0.0, 0.9, 0.1, 0.6, {0.001, 0.025, 0.02}}, noise);
    Add(s, 0.01, Hiss{Filter::BandPass, 320.0, 0.0, 3.0, 0.12, 0.35, {0.002, 0.03, 0.02}}, noise);
    return Finish(std::move(s), kBattle);
}

Signal HurtArmor() {
    // A high tink off a helmet or mail.
    Noise noise("hurt-armor");
    Signal s = Silence(0.3);
    Add(s, 0.0, Strike{1450.0, Metal(0.1), 0.3, 0.8});
    Tick(s, 0.0, noise, 0.6);
    Thump(s, 0.0, 180.0, 110.0, 0.08, 0.3);
    return Finish(std::move(s), kBattle);
}

Signal HurtShield() {
    // A bonk on a wooden shield with a metal rim.
    Noise noise("hurt-shield");
    Signal s = Silence(0.34);
    Add(s, 0.0,
        Strike{330.0, {{1.0, 1.0, 0.12}, {1.58, 0.6, 0.08}, {2.3, 0.4, 0.06}, {3.1, 0.25, 0.04}}, 0.34, 0.8});
    Thump(s, 0.0, 140.0, 90.0, 0.14, 0.5);
    Tick(s, 0.0, noise, 0.3);
    return Finish(std::move(s), kBattle);
}

Signal HurtWooden() {
    // A blow on a gate of heavy beams: two resonant knocks and the boom of the timber.
    Noise noise("hurt-wooden");
    Signal s = Silence(0.36);
    Knock(s, 0.0, 420.0, noise, 1.0);
    Knock(s, 0.0, 1150.0, noise, 0.4);
    Thump(s, 0.0, 110.0, 85.0, 0.3, 0.7);
    return Finish(std::move(s), kLoud);
}

// ---------------------------------------------------------------------------------------------
// Deaths

Signal DieDefault() {
    // A falling groan, then the body hitting the ground.
    Noise noise("die-default");
    Signal s = Silence(0.78);
    Add(s, 0.0, Tone{Wave::Saw, 210.0, 85.0, 0.55, 0.7, {0.03, 0.3, 0.12}, 6.0, 0.02, 900.0});
    Add(s, 0.0, Tone{Wave::SoftSquare, 212.0, 84.0, 0.55, 0.25, {0.03, 0.3, 0.12}, 6.5, 0.02, 700.0});
    Thump(s, 0.52, 95.0, 40.0, 0.26, 0.8);
    Add(s, 0.52, Hiss{Filter::LowPass, 600.0, 0.0, 0.8, 0.2, 0.45, {0.002, 0.05, 0.05}}, noise);
    return Finish(std::move(s), kLoud);
}

Signal DieWooden() {
    // Timber breaking: a run of knocks over a rumble.
    Noise noise("die-wooden");
    Signal s = Silence(0.9);
    const std::pair<double, double> knocks[] = {{0.0, 380.0},  {0.06, 520.0}, {0.13, 300.0},
                                                {0.24, 610.0}, {0.36, 350.0}, {0.5, 450.0}};
    double amplitude = 1.0;
    for (const auto& [at, hz] : knocks) {
        Knock(s, at, hz, noise, amplitude);
        amplitude *= 0.75;
    }
    Add(s, 0.0, Hiss{Filter::LowPass, 420.0, 0.0, 0.9, 0.9, 0.6, {0.01, 0.25, 0.15}}, noise);
    return Finish(std::move(s), kLoud);
}

// ---------------------------------------------------------------------------------------------
// The interface and the match's moments

Signal Click() {
    Noise noise("click");
    Signal s = Silence(0.06);
    Add(s, 0.0, Tone{Wave::Sine, 1500.0, 0.0, 0.05, 0.6, {0.001, 0.012, 0.01}});
    Tick(s, 0.0, noise, 0.3);
    return Finish(std::move(s), kInterface);
}

Signal Back() {
    // Two steps down: the opposite of going on.
    Signal s = Silence(0.19);
    Add(s, 0.0, Tone{Wave::Sine, 880.0, 0.0, 0.07, 0.6, {0.002, 0.04, 0.01}});
    Add(s, 0.07, Tone{Wave::Sine, 587.3, 0.0, 0.12, 0.6, {0.002, 0.05, 0.02}});
    return Finish(std::move(s), kInterface);
}

Signal Drop() {
    // Something set down softly.
    Noise noise("drop");
    Signal s = Silence(0.15);
    Thump(s, 0.0, 320.0, 150.0, 0.12, 0.8);
    Add(s, 0.0, Hiss{Filter::LowPass, 1500.0, 0.0, 0.7, 0.04, 0.3, {0.001, 0.01, 0.01}}, noise);
    return Finish(std::move(s), kInterface);
}

Signal Error() {
    // Two low buzzes: no.
    Signal s = Silence(0.32);
    for (const double at : {0.0, 0.16})
        Add(s, at, Tone{Wave::SoftSquare, 155.0, 0.0, 0.13, 0.7, {0.004, 0.1, 0.02}, 0.0, 0.0, 1800.0});
    return Finish(std::move(s), kInterface);
}

Signal Show() {
    Signal s = Silence(0.2);
    Add(s, 0.0, Tone{Wave::Sine, 420.0, 960.0, 0.19, 0.6, {0.01, 0.12, 0.04}});
    Add(s, 0.0, Tone{Wave::Triangle, 840.0, 1920.0, 0.19, 0.15, {0.01, 0.1, 0.04}});
    return Finish(std::move(s), kInterface);
}

Signal Hide() {
    Signal s = Silence(0.2);
    Add(s, 0.0, Tone{Wave::Sine, 960.0, 420.0, 0.19, 0.6, {0.01, 0.12, 0.04}});
    Add(s, 0.0, Tone{Wave::Triangle, 1920.0, 840.0, 0.19, 0.15, {0.01, 0.1, 0.04}});
    return Finish(std::move(s), kInterface);
}

Signal ClickSoldier() {
    // A click and the chink of the soldier's gear.
    Noise noise("click-soldier");
    Signal s = Silence(0.16);
    Add(s, 0.0, Tone{Wave::Sine, 1200.0, 0.0, 0.04, 0.5, {0.001, 0.01, 0.01}});
    Add(s, 0.025, Strike{2350.0, Metal(0.05), 0.13, 0.5});
    Tick(s, 0.025, noise, 0.3);
    return Finish(std::move(s), kInterface);
}

Signal Stationed() {
    // Two steps into place and the gear settling.
    Noise noise("stationed");
    Signal s = Silence(0.34);
    Thump(s, 0.0, 130.0, 70.0, 0.09, 0.8);
    Thump(s, 0.12, 120.0, 65.0, 0.09, 0.8);
    Add(s, 0.2, Strike{1900.0, Metal(0.06), 0.14, 0.45});
    Tick(s, 0.2, noise, 0.25);
    return Finish(std::move(s), kInterface);
}

Signal TrainVillager() {
    // Hammer on anvil: a villager is being armed.
    Noise noise("train-villager");
    Signal s = Silence(0.55);
    Add(s, 0.0,
        Strike{880.0, {{1.0, 1.0, 0.28}, {2.1, 0.5, 0.2}, {3.9, 0.3, 0.12}, {5.8, 0.15, 0.07}}, 0.55, 0.85});
    Tick(s, 0.0, noise, 0.6);
    return Finish(std::move(s), kInterface);
}

Signal VillagerOverTime() {
    // A rising double ding: a new villager has arrived.
    Signal s = Silence(0.4);
    Add(s, 0.0, Strike{1318.5, {{1.0, 1.0, 0.12}, {2.0, 0.3, 0.08}}, 0.25, 0.6});
    Add(s, 0.12, Strike{1760.0, {{1.0, 1.0, 0.14}, {2.0, 0.3, 0.08}}, 0.28, 0.6});
    return Finish(std::move(s), kInterface);
}

Signal Heal() {
    // A rising major arpeggio with a shimmer.
    Signal s = Silence(0.7);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        Add(s, 0.1 * i,
            Tone{Wave::Sine, NoteHz(notes[i]), 0.0, 0.7 - 0.1 * i, 0.5, {0.01, 0.22, 0.08}, 7.0, 0.006});
    return Finish(std::move(s), kInterface);
}

Signal Damage() {
    // A low, rough blow: something of ours was hurt.
    Noise noise("damage");
    Signal s = Silence(0.4);
    Add(s, 0.0, Tone{Wave::SoftSquare, 82.0, 60.0, 0.38, 0.8, {0.002, 0.12, 0.05}, 0.0, 0.0, 1200.0});
    Add(s, 0.0, Hiss{Filter::LowPass, 900.0, 0.0, 0.8, 0.15, 0.5, {0.001, 0.04, 0.03}}, noise);
    return Finish(std::move(s), kBattle);
}

Signal Stun() {
    // A wobbling, sinking whistle: seeing stars.
    Signal s = Silence(0.65);
    Add(s, 0.0, Tone{Wave::Sine, 720.0, 360.0, 0.65, 0.6, {0.01, 0.35, 0.1}, 14.0, 0.12});
    Add(s, 0.0, Tone{Wave::Triangle, 1440.0, 720.0, 0.65, 0.15, {0.01, 0.3, 0.1}, 14.0, 0.12});
    return Finish(std::move(s), kBattle);
}

// A brass-like horn note: a filtered saw with a slow attack and a little vibrato.
void Horn(Signal& s, double at, int midi, double length, double amplitude) {
    Add(s, at, Tone{Wave::Saw, NoteHz(midi), 0.0, length, amplitude, {0.05, 0.0, 0.12}, 5.0, 0.005, 1300.0});
    Add(s, at, Tone{Wave::Sine, NoteHz(midi), 0.0, length, amplitude * 0.5, {0.04, 0.0, 0.12}});
}

Signal NextWave() {
    // A horn call from the enemy's side: a fourth up.
    Signal s = Silence(1.0);
    Horn(s, 0.0, 55, 0.34, 0.8);
    Horn(s, 0.34, 60, 0.66, 0.8);
    return Finish(std::move(s), kBattle);
}

Signal StarUp() {
    // A bright bell for each star of the result.
    Signal s = Silence(0.6);
    Add(s, 0.0, Strike{1568.0, Bell(0.3), 0.6, 0.8});
    return Finish(std::move(s), kInterface);
}

Signal ClickOnUnlock() {
    // A lock's clack-clack and a ding.
    Noise noise("click-unlock");
    Signal s = Silence(0.45);
    Knock(s, 0.0, 1800.0, noise, 0.6);
    Knock(s, 0.08, 1500.0, noise, 0.6);
    Add(s, 0.15, Strike{1174.7, Bell(0.18), 0.3, 0.7});
    return Finish(std::move(s), kInterface);
}

Signal FarmingReady() {
    // Three rising wooden-bar notes: the field can be worked.
    Signal s = Silence(0.55);
    const int notes[] = {79, 83, 86};
    for (int i = 0; i < 3; ++i)
        Add(s, 0.12 * i, Strike{NoteHz(notes[i]), {{1.0, 1.0, 0.12}, {3.93, 0.3, 0.04}}, 0.31, 0.7});
    return Finish(std::move(s), kInterface);
}

Signal StartGame() {
    // A drum roll that swells into a horn chord: the level begins.
    Noise noise("start-game");
    Signal s = Silence(1.0);
    for (int i = 0; i < 8; ++i)
        Add(s, 0.05 * i, Hiss{Filter::BandPass, 220.0, 0.0, 1.2, 0.08, 0.25 + 0.08 * i, {0.001, 0.03, 0.02}},
            noise);
    Thump(s, 0.4, 120.0, 50.0, 0.25, 0.9);
    for (const int midi : {60, 64, 67}) Horn(s, 0.4, midi, 0.6, 0.5);
    return Finish(std::move(s), kBattle);
}

// ---------------------------------------------------------------------------------------------
// Music: a few bars each, a melody over a bass, in beats of the piece's tempo.

class Score {
public:
    /// A piece of `beats` at `bpm`. A loop is exactly that long and folds what rings past its end onto
    /// its start; an ending gets `tail` seconds to die away in.
    Score(std::string_view name, double bpm, double beats, bool loop, double tail = 0.0)
        : m_noise(name),
          m_secondsPerBeat(60.0 / bpm),
          m_loop(loop),
          m_out(Silence(beats * m_secondsPerBeat + (loop ? 0.0 : tail))) {}

    [[nodiscard]] double Seconds(double beats) const noexcept { return beats * m_secondsPerBeat; }

    void Bass(double beat, double beats, int midi, double amplitude = 0.55) {
        const double length = Seconds(beats) * 0.95;
        const Envelope shape{0.005, length * 0.7, 0.04};
        Add(m_out, Seconds(beat),
            Tone{Wave::Triangle, NoteHz(midi), 0.0, length, amplitude, shape, 0.0, 0.0, 900.0}, m_loop);
    }
    /// A melody note; `sag` lets it sink by that fraction over its length.
    void Lead(double beat, double beats, int midi, double amplitude = 0.4, double sag = 0.0) {
        const double length = Seconds(beats) * 0.92;
        const double hz = NoteHz(midi);
        const double sunk = sag > 0.0 ? hz * (1.0 - sag) : 0.0;
        const Envelope shape{0.012, 0.9, 0.05};
        Add(m_out, Seconds(beat),
            Tone{Wave::SoftSquare, hz, sunk, length, amplitude, shape, 5.5, 0.004, 2600.0}, m_loop);
    }
    void Pluck(double beat, int midi, double amplitude = 0.22) {
        Add(m_out, Seconds(beat), soundgen::Pluck{NoteHz(midi), 0.6, amplitude, 0.45, 0.994}, m_noise,
            m_loop);
    }
    void Pad(double beat, double beats, const std::vector<int>& chord, double amplitude = 0.1) {
        const double length = Seconds(beats);
        for (const int midi : chord)
            Add(m_out, Seconds(beat),
                Tone{Wave::Sine, NoteHz(midi), 0.0, length, amplitude, {0.08, 0.0, 0.15}}, m_loop);
    }
    void Kick(double beat, double amplitude = 0.6) {
        Add(m_out, Seconds(beat), Tone{Wave::Sine, 130.0, 45.0, 0.16, amplitude, {0.001, 0.05, 0.02}},
            m_loop);
    }
    void Timpani(double beat, double amplitude = 0.5) {
        Add(m_out, Seconds(beat), Tone{Wave::Sine, 98.0, 82.0, 0.7, amplitude, {0.002, 0.25, 0.1}}, m_loop);
        Add(m_out, Seconds(beat),
            Hiss{Filter::LowPass, 300.0, 0.0, 0.8, 0.12, amplitude * 0.4, {0.001, 0.03, 0.02}}, m_noise,
            m_loop);
    }
    void Snare(double beat, double amplitude = 0.3) {
        Add(m_out, Seconds(beat),
            Hiss{Filter::BandPass, 1900.0, 0.0, 0.7, 0.14, amplitude, {0.001, 0.04, 0.02}}, m_noise, m_loop);
        Add(m_out, Seconds(beat),
            Tone{Wave::Triangle, 200.0, 160.0, 0.08, amplitude * 0.6, {0.001, 0.03, 0.01}}, m_loop);
    }
    void Hat(double beat, double amplitude = 0.12) {
        Add(m_out, Seconds(beat),
            Hiss{Filter::HighPass, 7000.0, 0.0, 0.7, 0.05, amplitude, {0.001, 0.012, 0.01}}, m_noise, m_loop);
    }
    void Cymbal(double beat, double amplitude = 0.2) {
        Add(m_out, Seconds(beat), Hiss{Filter::HighPass, 4500.0, 0.0, 0.6, 1.2, amplitude, {0.002, 0.4, 0.3}},
            m_noise, m_loop);
    }

    /// The finished piece at the music's loudness; an ending stops once it has died away.
    [[nodiscard]] Signal Done() && {
        if (!m_loop) {
            TrimTail(m_out, kAudibleFloor);
            FadeEdges(m_out, 0.002);
        }
        Normalize(m_out, kMusic);
        return std::move(m_out);
    }

private:
    Noise m_noise;
    double m_secondsPerBeat;
    bool m_loop;
    Signal m_out;
};

Signal MenuMusic() {
    // A gentle waltz in A minor: Am, F, C, E, a bar each, the loop returning to Am.
    Score score("menu-music", 120.0, 12.0, true);
    struct Bar {
        int root;
        int arpeggio[4];
        std::vector<int> chord;
    };
    const Bar bars[] = {{45, {57, 60, 64, 60}, {57, 60, 64}},
                        {41, {57, 60, 65, 60}, {57, 60, 65}},
                        {48, {55, 60, 64, 60}, {55, 60, 64}},
                        {40, {56, 59, 64, 59}, {56, 59, 64}}};
    for (int b = 0; b < 4; ++b) {
        const double at = 3.0 * b;
        score.Bass(at, 3.0, bars[b].root);
        for (int i = 0; i < 4; ++i) score.Pluck(at + 1.0 + 0.5 * i, bars[b].arpeggio[i]);
        score.Pad(at, 3.0, bars[b].chord, 0.06);
    }
    const std::pair<double, int> melody[] = {{0, 76}, {2, 72}, {3, 69}, {5, 72},  {6, 67},
                                             {7, 72}, {8, 76}, {9, 74}, {10, 71}, {11, 68}};
    const double lengths[] = {2, 1, 2, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 10; ++i) score.Lead(melody[i].first, lengths[i], melody[i].second, 0.3);
    return std::move(score).Done();
}

Signal LevelMusic() {
    // A driving march in D minor: Dm, Bb, C, A, with the bass in octaves and a steady beat.
    Score score("level-music", 160.0, 16.0, true);
    const int roots[] = {38, 34, 36, 33};
    const std::vector<int> chords[] = {{62, 65, 69}, {62, 65, 70}, {64, 67, 72}, {61, 64, 69}};
    for (int b = 0; b < 4; ++b) {
        const double at = 4.0 * b;
        for (int i = 0; i < 8; ++i) score.Bass(at + 0.5 * i, 0.5, roots[b] + (i % 2 == 0 ? 0 : 12), 0.5);
        score.Pad(at, 4.0, chords[b], 0.07);
        score.Kick(at);
        score.Kick(at + 2.0);
        if (b == 3) score.Kick(at + 3.5, 0.45);  // a push into the next round of the loop
        score.Snare(at + 1.0);
        score.Snare(at + 3.0);
        for (int i = 0; i < 8; ++i) score.Hat(at + 0.5 * i, i % 2 == 0 ? 0.09 : 0.13);
    }
    struct Note {
        double beat, beats;
        int midi;
    };
    const Note melody[] = {{0, 1, 74},  {1, 0.5, 77}, {1.5, 0.5, 76}, {2, 1, 74},    {3, 1, 69},
                           {4, 1, 70},  {5, 0.5, 74}, {5.5, 0.5, 72}, {6, 1, 70},    {7, 1, 65},
                           {8, 1, 72},  {9, 0.5, 76}, {9.5, 0.5, 74}, {10, 1, 72},   {11, 1, 67},
                           {12, 1, 69}, {13, 1, 73},  {14, 1, 76},    {15, 0.5, 81}, {15.5, 0.5, 79}};
    for (const Note& n : melody) score.Lead(n.beat, n.beats, n.midi, 0.32);
    return std::move(score).Done();
}

Signal LevelWonMusic() {
    // A fanfare in C major climbing to a held high C over the full chord.
    Score score("level-won-music", 140.0, 6.0, false, 0.7);
    const std::pair<double, int> pickup[] = {{0.0, 67}, {1.0 / 3.0, 72}, {2.0 / 3.0, 76}};
    for (const auto& [beat, midi] : pickup) score.Lead(beat, 1.0 / 3.0, midi, 0.4);
    score.Lead(1.0, 1.0, 79, 0.4);
    score.Lead(2.0, 0.5, 76, 0.4);
    score.Lead(2.5, 0.5, 79, 0.4);
    score.Lead(3.0, 3.0, 84, 0.45);
    const std::pair<double, int> bass[] = {{0, 48}, {1, 43}, {2, 48}};
    for (const auto& [beat, midi] : bass) score.Bass(beat, 1.0, midi);
    score.Bass(3.0, 3.0, 36);
    score.Pad(3.0, 3.0, {60, 64, 67, 72}, 0.1);
    for (int i = 0; i < 4; ++i) score.Snare(0.25 * i, 0.12 + 0.04 * i);
    score.Kick(1.0);
    score.Kick(2.0);
    score.Kick(3.0, 0.7);
    score.Cymbal(3.0);
    return std::move(score).Done();
}

Signal LevelLostMusic() {
    // A slow fall in A minor ending low, the last note sagging.
    Score score("level-lost-music", 116.0, 6.0, false, 0.7);
    const std::pair<double, int> melody[] = {{0, 76}, {1, 74}, {2, 72}, {3, 71}};
    for (const auto& [beat, midi] : melody) score.Lead(beat, 1.0, midi, 0.35);
    score.Lead(4.0, 2.0, 69, 0.35, 0.03);
    score.Bass(0.0, 2.0, 45);
    score.Bass(2.0, 1.0, 41);
    score.Bass(3.0, 1.0, 40);
    score.Bass(4.0, 2.0, 33);
    score.Pad(0.0, 2.0, {57, 60, 64}, 0.08);
    score.Pad(2.0, 1.0, {57, 60, 65}, 0.08);
    score.Pad(3.0, 1.0, {56, 59, 64}, 0.08);
    score.Pad(4.0, 2.0, {57, 60, 64}, 0.08);
    score.Timpani(0.0, 0.45);
    score.Timpani(4.0, 0.6);
    return std::move(score).Done();
}

}  // namespace

std::vector<Clip> AllClips() {
    using Recipe = Signal (*)();
    const std::pair<const char*, Recipe> recipes[] = {
        // Shots and blows, by the shooter's kind.
        {"shoot-bow", ShootBow},
        {"shoot-stone", ShootStone},
        {"shoot-strong", ShootStrong},
        {"shoot-spear", ShootSpear},
        {"shoot-sword", ShootSword},
        {"shoot-club", ShootClub},
        // Hits, by what is hit.
        {"hurt-body", HurtBody},
        {"hurt-armor", HurtArmor},
        {"hurt-shield", HurtShield},
        {"hurt-wooden", HurtWooden},
        // Deaths.
        {"die-default", DieDefault},
        {"die-wooden", DieWooden},
        // The interface and the match's moments.
        {"click", Click},
        {"back", Back},
        {"drop", Drop},
        {"error", Error},
        {"show", Show},
        {"hide", Hide},
        {"click-soldier", ClickSoldier},
        {"stationed", Stationed},
        {"train-villager", TrainVillager},
        {"villager-overtime", VillagerOverTime},
        {"heal", Heal},
        {"damage", Damage},
        {"stun", Stun},
        {"next-wave", NextWave},
        {"star-up", StarUp},
        {"click-unlock", ClickOnUnlock},
        {"farming-ready", FarmingReady},
        {"start-game", StartGame},
        // Music.
        {"menu-music", MenuMusic},
        {"level-music", LevelMusic},
        {"level-won-music", LevelWonMusic},
        {"level-lost-music", LevelLostMusic},
    };
    std::vector<Clip> clips;
    for (const auto& [name, recipe] : recipes) clips.push_back(Clip{name, recipe()});
    return clips;
}

}  // namespace soundgen
