/*
 * Builds the effects sample by sample from oscillators, noise and filters, shaped by exponential
 * decays. The sound functions fill a buffer of fixed length, with t as the seconds since its
 * start, and hand it to finished for the fades and the final level. Levels inside a loop therefore
 * matter only relative to each other, except under tanh, where they also set how hard the sound is
 * driven. Noise seeds are constants, so repeated builds draw the same noise.
 */
#include "tools/asset_builder/sound_effects.h"

#include <cmath>

#include "tools/asset_builder/synth.h"

namespace qv {

namespace {

// The fades come before the level is set, so the peak is measured on what is really heard. The
// fade-in is only 2 ms, which keeps the attacks sharp.
SoundClip finished(std::vector<double> samples, double peakDb, double fadeOut) {
    fadeEdges(samples, 0.002, fadeOut);
    normalisePeak(samples, peakDb);
    return {std::move(samples), false};
}

// One inharmonic mode of the gong's plate: its pitch ratio, loudness and ring time.
struct GongMode {
    // Multiplies the base pitch: 1.483 on 98 Hz gives about 145 Hz.
    double ratio;
    double level;
    // Seconds for the mode to fall to 1/e, about 37 percent.
    double tau;
};

}  // namespace

SoundClip gongSound() {
    constexpr GongMode modes[] = {{1.0, 1.0, 1.5},   {1.483, 0.7, 1.1}, {1.932, 0.55, 1.2}, {2.546, 0.45, 0.8},
                                  {2.63, 0.3, 0.75}, {3.358, 0.3, 0.5}, {4.17, 0.2, 0.35},  {5.43, 0.15, 0.25}};
    constexpr double base = 98.0;
    std::vector<double> out(samplesFor(2.6));
    // An oscillator keeps its own phase, so every mode needs its own pair. The two of a pair stay
    // 0.7 Hz apart at any pitch, so all modes beat at the same rate, about once in 1.4 s.
    Oscillator voices[2][std::size(modes)];
    Noise noise(0x60A6);
    Filter strikeFilter;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        const double glide = 1 + 0.012 * decay(t, 0.25);  // the struck plate settles slightly flat
        const double attack = 1 - decay(t, 0.006);
        double sum = 0;
        for (size_t m = 0; m < std::size(modes); ++m) {
            const double frequency = base * modes[m].ratio * glide;
            // Two slightly detuned copies beat against each other: the gong's shimmer.
            const double tone = voices[0][m].sine(frequency - 0.35) + voices[1][m].sine(frequency + 0.35);
            sum += modes[m].level * decay(t, modes[m].tau) * tone;
        }
        // The strike is left out of the attack ramp, so the hit is heard at once while the tone
        // swells up behind it.
        const double strike = strikeFilter.bandpass(noise.next(), 1800, 1.5) * decay(t, 0.03);
        out[i] = attack * sum + 1.5 * strike;
    }
    return finished(std::move(out), -7, 0.4);
}

SoundClip bigExplosion() {
    std::vector<double> out(samplesFor(1.8));
    Noise noise(0xB00B5);
    Filter body;
    Filter crackleFilter;
    Oscillator rumble;
    double brown = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        const double white = noise.next();
        // A leaky running sum of the noise, which favours low frequencies; the factor 0.995 keeps
        // it from drifting away. It runs from the first sample, so it is already moving when the
        // second burst begins.
        brown = 0.995 * brown + 0.05 * white;
        // The filter closes from 3380 Hz towards 180 Hz, so the blast turns from bright to dull.
        const double cutoff = 180 + 3200 * decay(t, 0.25);
        const double blast = body.lowpass(white, cutoff, 0.9) * decay(t, 0.45);
        // A second, deeper burst a moment after the first.
        const double afterShock = t > 0.14 ? brown * 2.5 * decay(t - 0.14, 0.5) : 0;
        const double boom = rumble.sine(30 + 40 * decay(t, 0.3)) * decay(t, 0.6);
        // Only the rare noise values near full scale get through, which makes separate crackles
        // instead of a hiss.
        const double crackle = std::abs(white) > 0.985 ? crackleFilter.bandpass(white, 2500, 2) * decay(t, 0.35) : 0;
        // Driven into a soft overload: the blast stays dense instead of one sharp peak.
        out[i] = std::tanh(0.7 * (0.8 * blast + afterShock + 0.9 * boom + 2 * crackle));
    }
    return finished(std::move(out), -3, 0.35);
}

SoundClip smallExplosion() {
    std::vector<double> out(samplesFor(0.5));
    Noise noise(0xE4E2);
    Filter body;
    Oscillator thud;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        const double crunch = body.lowpass(noise.next(), 500 + 4500 * decay(t, 0.06), 0.8) * decay(t, 0.11);
        // The thud falls from 320 Hz towards 80 Hz, and most of the drop is over within a tenth of
        // a second.
        const double drop = thud.pulse(80 + 240 * decay(t, 0.05), 0.5) * decay(t, 0.07);
        out[i] = std::tanh(2.5 * (crunch + 0.35 * drop));
    }
    return finished(std::move(out), -13, 0.1);
}

SoundClip playerShotZap() {
    std::vector<double> out(samplesFor(0.16));
    Oscillator high;
    Oscillator low;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        const double frequency = 260 + 1500 * decay(t, 0.035);
        // The decay sits inside tanh, so the zap starts overdriven and gets cleaner as it fades.
        // The second voice runs an octave lower.
        out[i] = std::tanh(1.5 * (high.pulse(frequency, 0.25) + 0.4 * low.pulse(frequency / 2, 0.5)) * decay(t, 0.07));
    }
    return finished(std::move(out), -14.5, 0.03);
}

SoundClip enemyShotZap() {
    std::vector<double> out(samplesFor(0.2));
    Oscillator buzz;
    Oscillator hum;
    Oscillator wobble;
    Noise noise(0x5407);
    Filter hiss;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        // The wobble scales the pitch by up to 8 percent either way, 38 times a second: around 560
        // Hz that is about 515 to 605 Hz.
        const double frequency = (140 + 420 * decay(t, 0.06)) * (1 + 0.08 * wobble.sine(38));
        const double body = buzz.saw(frequency) + 0.6 * hum.triangle(frequency);
        out[i] = (body + 0.3 * hiss.bandpass(noise.next(), 3000, 1)) * decay(t, 0.09);
    }
    return finished(std::move(out), -15.5, 0.04);
}

}  // namespace qv
