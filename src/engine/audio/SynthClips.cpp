#include "engine/audio/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace petri::engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = AudioClip::kSampleRate;

// A fixed noise sequence, so the clips sound the same on every run and making them leaves
// the game's random source alone.
class Noise {
public:
    float Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(static_cast<std::int64_t>(state >> 11) & 0xFFFFF) /
                   static_cast<float>(0x7FFFF) -
               1.0f;
    }

private:
    std::uint64_t state = 0x853C49E6748FEA9Bull;
};

// Lengths of the clips, in seconds.
constexpr double kClickSeconds = 0.04;
constexpr double kSelectSeconds = 0.12;
constexpr double kBurstSeconds = 0.3;
constexpr double kChimeSeconds = 1.2;
constexpr double kBackgroundSeconds = 8.0;

std::size_t SampleCount(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

std::vector<float> Silence(double seconds) { return std::vector<float>(SampleCount(seconds), 0.0f); }

// Rescales so the loudest sample sits at `peak`, keeping headroom when sounds overlap.
void Normalise(std::vector<float>& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top <= 0.0f) return;
    float k = peak / top;
    for (float& v : s) v *= k;
}

// A few milliseconds of fade at both ends so no clip starts or stops with a click.
void Declick(std::vector<float>& s, double seconds = 0.003) {
    std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// A decaying bell-like note: a sine with a softer octave, starting at `start` seconds.
void AddBell(std::vector<float>& s, double start, double freq, double decay, float gain) {
    std::size_t from = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = from; i < s.size(); ++i) {
        double t = static_cast<double>(i - from) / kRate;
        double env = std::exp(-t / decay) * std::min(1.0, t / 0.004);
        double v = std::sin(2 * kPi * freq * t) +
                   0.3 * std::sin(2 * kPi * 2 * freq * t) * std::exp(-t / (decay * 0.4));
        s[i] += static_cast<float>(gain * env * v);
    }
}

std::vector<float> MakeClick() {
    auto s = Silence(kClickSeconds);
    Noise noise;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::exp(-t / 0.006);
        s[i] = static_cast<float>(env * (0.8 * std::sin(2 * kPi * 1600 * t) + 0.2 * noise.Next()));
    }
    Normalise(s, 0.6f);
    Declick(s, 0.001);
    return s;
}

std::vector<float> MakeSelect() {
    auto s = Silence(kSelectSeconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double freq = 880.0 + 440.0 * std::min(1.0, t / 0.05);  // a fifth up, then held
        phase += 2 * kPi * freq / kRate;
        double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.04);
        s[i] = static_cast<float>(env * (std::sin(phase) + 0.15 * std::sin(2 * phase)));
    }
    Normalise(s, 0.5f);
    Declick(s);
    return s;
}

std::vector<float> MakeBurst() {
    auto s = Silence(kBurstSeconds);
    Noise noise;
    double low = 0.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A bubbly pop: a falling sine plus noise softened by a one-pole low-pass.
        double freq = 90.0 + 260.0 * std::exp(-t / 0.05);
        phase += 2 * kPi * freq / kRate;
        low += 0.08 * (noise.Next() - low);
        double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.07);
        s[i] = static_cast<float>(env * (0.8 * std::sin(phase) + 1.2 * low));
    }
    Normalise(s, 0.55f);
    Declick(s);
    return s;
}

std::vector<float> MakeStartChime() {
    auto s = Silence(kChimeSeconds);
    // C major, rising: C5, E5, G5, then C6 on top.
    AddBell(s, 0.00, 523.25, 0.35, 0.5f);
    AddBell(s, 0.09, 659.26, 0.35, 0.45f);
    AddBell(s, 0.18, 783.99, 0.40, 0.45f);
    AddBell(s, 0.27, 1046.50, 0.45, 0.35f);
    Normalise(s, 0.6f);
    Declick(s, 0.02);
    return s;
}

std::vector<float> MakeBackground() {
    constexpr double kLength = kBackgroundSeconds;
    auto s = Silence(kLength);
    // Two soft chords (A minor add9, F major 7) crossfading once per loop. Every partial is
    // rounded to a whole number of cycles per loop and both envelopes are periodic, so the
    // last sample runs straight into the first.
    const double chordA[] = {110.0, 220.0, 261.63, 329.63, 493.88};
    const double chordB[] = {87.31, 174.61, 261.63, 329.63, 440.0};
    auto loopFreq = [&](double f) { return std::round(f * kLength) / kLength; };
    // Each sine advances by a fixed turn per sample: a rotation of its (cos, sin) pair,
    // far cheaper than a call of sin per partial per sample, and within 1e-9 of it over
    // the loop in double precision.
    struct Phasor {
        double c = 1.0, s = 0.0, stepC = 1.0, stepS = 0.0;
        explicit Phasor(double frequency) {
            stepC = std::cos(2 * kPi * frequency / kRate);
            stepS = std::sin(2 * kPi * frequency / kRate);
        }
        void Advance() {
            const double nc = c * stepC - s * stepS;
            s = s * stepC + c * stepS;
            c = nc;
        }
    };
    std::vector<Phasor> partialsA, partialsB;
    for (std::size_t k = 0; k < 5; ++k) {
        partialsA.emplace_back(loopFreq(chordA[k]));
        partialsB.emplace_back(loopFreq(chordB[k]));
    }
    Phasor crossfade(1.0 / kLength);
    Phasor breath(2.0 / kLength);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double a = 0.5 + 0.5 * crossfade.c;
        double b = 1.0 - a;
        // A slow swell (two per loop) keeps the pad breathing.
        double swell = 0.85 + 0.15 * breath.c;
        double v = 0.0;
        for (std::size_t k = 0; k < 5; ++k) {
            double g = k < 2 ? 0.6 : 0.35;
            v += a * g * partialsA[k].s;
            v += b * g * partialsB[k].s;
            partialsA[k].Advance();
            partialsB[k].Advance();
        }
        crossfade.Advance();
        breath.Advance();
        s[i] = static_cast<float>(v * swell);
    }
    Normalise(s, 0.4f);
    return s;
}

// A clip whose samples are made the first time it is played: its length is known at
// once, and a headless run, which only keeps time by its clips, never makes them.
std::shared_ptr<const AudioClip> MadeWhenPlayed(const char* name, double seconds,
                                                std::vector<float> (*make)()) {
    return AudioClip::Deferred(name, SampleCount(seconds), make);
}

}  // namespace

std::shared_ptr<const AudioClip> SynthClips::Click() {
    static const auto clip = MadeWhenPlayed("Click", kClickSeconds, &MakeClick);
    return clip;
}

std::shared_ptr<const AudioClip> SynthClips::Select() {
    static const auto clip = MadeWhenPlayed("Select", kSelectSeconds, &MakeSelect);
    return clip;
}

std::shared_ptr<const AudioClip> SynthClips::Burst() {
    static const auto clip = MadeWhenPlayed("Burst", kBurstSeconds, &MakeBurst);
    return clip;
}

std::shared_ptr<const AudioClip> SynthClips::StartChime() {
    static const auto clip = MadeWhenPlayed("StartChime", kChimeSeconds, &MakeStartChime);
    return clip;
}

std::shared_ptr<const AudioClip> SynthClips::Background() {
    static const auto clip = MadeWhenPlayed("Background", kBackgroundSeconds, &MakeBackground);
    return clip;
}

}  // namespace petri::engine
