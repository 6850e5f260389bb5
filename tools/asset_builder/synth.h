#pragma once
#include <cstdint>
#include <vector>

#include "tools/asset_builder/lcg.h"
#include "tools/asset_builder/wav_writer.h"

namespace qv {

inline constexpr double pi = 3.14159265358979323846;

// White noise in -1..1 from our own generator, so every build hears the same hiss.
class Noise {
public:
    explicit Noise(uint32_t seed) : random_(seed) {}
    double next() { return 2 * random_.unit() - 1; }

private:
    Lcg random_;
};

// Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
double noteFrequency(int midiNote);

// A phase that runs 0..1 once a cycle; the waves are band-limited at their jumps (PolyBLEP) so
// high notes do not alias into a buzz.
class Oscillator {
public:
    double sine(double frequency);
    double saw(double frequency);
    double pulse(double frequency, double duty);
    double triangle(double frequency);

private:
    double advance(double frequency);
    double phase_ = 0;
    double triangleState_ = 0;
};

// Two-pole state-variable filter; cutoff may change every sample.
class Filter {
public:
    double lowpass(double input, double cutoff, double resonance = 0.7);
    double bandpass(double input, double cutoff, double resonance = 0.7);
    double highpass(double input, double cutoff, double resonance = 0.7);

private:
    void step(double input, double cutoff, double resonance);
    double low_ = 0;
    double band_ = 0;
    double high_ = 0;
};

// Seconds to whole samples.
int samplesFor(double seconds);
// exp(-t / tau), the shape of every natural decay here.
double decay(double t, double tau);
// Raised-cosine fades at both ends, so a sound starts and stops at silence without a click.
void fadeEdges(std::vector<double>& samples, double fadeInSeconds, double fadeOutSeconds);
// Scales the sound so its largest magnitude sits at peakDb (dB below full scale, e.g. -3).
void normalisePeak(std::vector<double>& samples, double peakDb);

}  // namespace qv
