/*
 * Supplies the sample-level parts that sounds are built from: waves, a filter, a decay curve and
 * the finishing steps. Oscillator and Filter carry state from one sample to the next, so each
 * voice needs its own object, called once per sample. Saw and pulse draw the plain shape and
 * smooth its jumps with polyBlep, and triangle sums up a pulse. fadeEdges and normalisePeak change
 * a whole buffer in place.
 */
#include "tools/asset_builder/synth.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
// The correction that rounds off a wave's jump at phase 0 (t is the phase, dt the step).
double polyBlep(double t, double dt) {
    // In the step after the jump the correction rises from -1 to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    // In the step before the jump it rises from 0 to 1.
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
}  // namespace

double noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// Returns the phase from before the step, so a new oscillator starts at 0. Subtracting the floor
// keeps the phase in range even for a negative frequency.
double Oscillator::advance(double frequency) {
    const double t = phase_;
    phase_ += frequency / sampleRate;
    phase_ -= std::floor(phase_);
    return t;
}

double Oscillator::sine(double frequency) { return std::sin(2 * pi * advance(frequency)); }

double Oscillator::saw(double frequency) {
    const double dt = frequency / sampleRate;
    const double t = advance(frequency);
    // The saw drops at phase 0, so the correction is subtracted: at t = 0 it turns -1 into 0, the
    // middle of the jump.
    return 2 * t - 1 - polyBlep(t, dt);
}

double Oscillator::pulse(double frequency, double duty) {
    const double dt = frequency / sampleRate;
    const double t = advance(frequency);
    double value = t < duty ? 1.0 : -1.0;
    value += polyBlep(t, dt);
    // The falling edge is at duty, so the phase is shifted to put it at 0: with duty 0.25, t = 0.3
    // becomes 0.05.
    value -= polyBlep(std::fmod(t + 1 - duty, 1.0), dt);
    // Centred on zero: an uneven pulse would otherwise carry a constant offset of 2 * duty - 1.
    return value - (2 * duty - 1);
}

double Oscillator::triangle(double frequency) {
    // A leaky integral of a square wave: band-limited, and settles around zero.
    const double square = pulse(frequency, 0.5);
    // Over half a cycle the steps add up to 4 * 0.5 = 2, so apart from the leak the wave swings by
    // 2 at any pitch.
    triangleState_ = 0.999 * triangleState_ + 4 * frequency / sampleRate * square;
    return triangleState_;
}

void Filter::step(double input, double cutoff, double resonance) {
    // The cap at a sixth of the sample rate keeps f at or below 2 * sin(pi / 6) = 1.
    const double f = 2 * std::sin(pi * std::min(cutoff, sampleRate / 6.0) / sampleRate);
    const double damping = 1 / std::max(resonance, 0.5);
    low_ += f * band_;
    high_ = input - low_ - damping * band_;
    band_ += f * high_;
}

double Filter::lowpass(double input, double cutoff, double resonance) {
    step(input, cutoff, resonance);
    return low_;
}

double Filter::bandpass(double input, double cutoff, double resonance) {
    step(input, cutoff, resonance);
    return band_;
}

double Filter::highpass(double input, double cutoff, double resonance) {
    step(input, cutoff, resonance);
    return high_;
}

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * sampleRate)); }

double decay(double t, double tau) { return std::exp(-t / tau); }

// Fades longer than the sound are cut to its length, and where the two overlap both apply.
void fadeEdges(std::vector<double>& samples, double fadeInSeconds, double fadeOutSeconds) {
    const int count = static_cast<int>(samples.size());
    const int in = std::min(samplesFor(fadeInSeconds), count);
    const int out = std::min(samplesFor(fadeOutSeconds), count);
    for (int i = 0; i < in; ++i) samples[i] *= 0.5 - 0.5 * std::cos(pi * i / in);
    for (int i = 0; i < out; ++i) samples[count - 1 - i] *= 0.5 - 0.5 * std::cos(pi * i / out);
}

void normalisePeak(std::vector<double>& samples, double peakDb) {
    double peak = 0;
    for (double sample : samples) peak = std::max(peak, std::abs(sample));
    // Silence stays as it is; the gain would divide by zero.
    if (peak == 0) return;
    const double gain = std::pow(10.0, peakDb / 20) / peak;
    for (double& sample : samples) sample *= gain;
}

}  // namespace qv
