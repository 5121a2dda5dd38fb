/*
 * Mixes by adding into one buffer: RenderSound zeroes it, each tone adds its samples through the
 * RenderTone instance for its voice's wave, a fading noise bed may follow, and scaling and
 * clipping come last. A single Noise generator is passed by reference through that whole sequence,
 * so one tone's draws shift those that follow, and reordering voices or tones changes the noise
 * samples.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Small and repeatable: the same recipe always renders the same samples.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// A sine table with linear interpolation: far cheaper than std::sin per sample, and off by less than
// anyone can hear.
struct SineTable {
    static constexpr int kSize = 4096;
    // The extra entry gives the interpolation a right-hand neighbour when the index is 4095.
    std::array<float, kSize + 1> values;
    SineTable() {
        for (int i = 0; i <= kSize; ++i)
            values[size_t(i)] = std::sin(kTwoPi * float(i) / kSize);
    }
    float operator()(float phase) const {  // phase in cycles, [0, 1)
        float x = phase * kSize;
        int i = std::min(int(x), kSize - 1);  // a phase a hair under 1 may round up to it
        float f = x - float(i);
        return values[size_t(i)] + (values[size_t(i) + 1] - values[size_t(i)]) * f;
    }
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// A zero attack or decay skips its branch, so neither division sees zero. Release scales whatever
// level the earlier stages gave: with sustain 0.5, release 0.2 and 0.1 left, the result is 0.5 *
// 0.5 = 0.25.
float Envelope(const SoundVoice& v, float t, float length) {
    float level;
    if (t < v.attack)
        level = t / v.attack;
    else if (t < v.attack + v.decay)
        level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    else
        level = v.sustain;
    float left = length - t;
    if (left < v.release) level *= left / v.release;
    return level;
}

template <Wave W>
void RenderTone(const SoundVoice& v, const SoundTone& tone, int rate, Noise& noise, std::vector<float>& out) {
    const size_t first = size_t(std::lround(tone.start * float(rate)));
    const size_t count = size_t(std::lround(tone.length * float(rate)));
    // Leaving on a zero count also protects the divisions by count below.
    if (first >= out.size() || count == 0) return;
    // The buffer's end may cut a tone short, but the sweep is still paced by its full count.
    const size_t last = std::min(out.size(), first + count);
    const float dt = 1.0f / float(rate);
    const float gain = v.volume * tone.volume;
    const SineTable& sine = Sine();
    // Frequency moves by a fixed step (linear) or a fixed ratio (exponential) per sample.
    double f = tone.from;
    const double step = v.exponentialSweep ? std::pow(double(tone.to) / tone.from, 1.0 / double(count))
                                           : (double(tone.to) - tone.from) / double(count);
    // A multiplier on the frequency, with depth in semitones: a depth of 1 peaks at 2^(1/12),
    // about 1.059.
    float vibrato = 1;
    double phase = 0;  // in cycles; double keeps long notes in tune
    // Drawn whatever the wave, so even a sine tone advances the shared generator.
    float held = noise.Next();
    for (size_t i = first; i < last; ++i) {
        const size_t k = i - first;
        const float t = float(k) * dt;
        // Vibrato is slow: refreshing it every 16 samples is plenty.
        if (v.vibrato > 0 && (k & 15) == 0)
            vibrato = std::exp2(v.vibratoDepth / 12.0f * sine(std::fmod(v.vibrato * t, 1.0f)));
        const float p = float(phase);
        // Pitched noise holds one value for a whole cycle, so the frequency sets how often it
        // changes.
        float s;
        if constexpr (W == Wave::Sine)
            s = sine(p);
        else if constexpr (W == Wave::Square)
            s = p < v.duty ? 1.0f : -1.0f;
        else if constexpr (W == Wave::Triangle)
            s = 1 - 4 * std::abs(p - 0.5f);
        else if constexpr (W == Wave::Saw)
            s = 2 * p - 1;
        else
            s = v.pitched ? held : noise.Next();
        out[i] += s * gain * Envelope(v, t, tone.length);
        phase += f * vibrato * dt;
        if (phase >= 1) {
            // A step can exceed one cycle when the frequency is above the sample rate, so the
            // whole part is dropped, not just 1.
            phase -= std::floor(phase);
            if constexpr (W == Wave::Noise) held = noise.Next();
        }
        f = v.exponentialSweep ? f * step : f + step;
    }
}

void RenderTone(const SoundVoice& v, const SoundTone& tone, int rate, Noise& noise, std::vector<float>& out) {
    switch (v.wave) {
        case Wave::Sine:
            return RenderTone<Wave::Sine>(v, tone, rate, noise, out);
        case Wave::Square:
            return RenderTone<Wave::Square>(v, tone, rate, noise, out);
        case Wave::Triangle:
            return RenderTone<Wave::Triangle>(v, tone, rate, noise, out);
        case Wave::Saw:
            return RenderTone<Wave::Saw>(v, tone, rate, noise, out);
        case Wave::Noise:
            return RenderTone<Wave::Noise>(v, tone, rate, noise, out);
    }
}

}  // namespace

void RenderSound(const SoundRecipe& recipe, std::vector<float>& out) {
    const size_t total = size_t(std::lround(recipe.length * float(recipe.rate)));
    out.assign(total, 0.0f);
    Noise noise(recipe.seed);
    for (const SoundVoice& v : recipe.voices)
        for (const SoundTone& tone : v.tones)
            RenderTone(v, tone, recipe.rate, noise, out);
    if (recipe.noise > 0)
        for (size_t i = 0; i < total; ++i)
            out[i] += noise.Next() * recipe.noise * (1 - float(i) / float(total));
    // Clipping waits for the finished mix: tones summing to 1.5 at volume 0.5 give 0.75,
    // unclipped.
    for (float& s : out)
        s = std::clamp(s * recipe.volume, -1.0f, 1.0f);
}

}  // namespace platform
