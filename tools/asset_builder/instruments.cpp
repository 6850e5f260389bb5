/*
 * Synthesises the theme's notes and drum hits as samples at sampleRate. renderNote turns a MIDI
 * note into a frequency and picks a voice, which hands renderVoice an envelope and a function
 * giving the raw wave; renderDrum picks a hit built from filtered noise, a decaying sine or both.
 * Oscillators and filters carry state from one sample to the next, so samples must be computed in
 * order, and each call makes its own set so that no note inherits another's state.
 */
#include "tools/asset_builder/instruments.h"

#include <algorithm>
#include <stdexcept>

#include "tools/asset_builder/synth.h"

namespace qv {

namespace {

// Attack, decay to a sustain level, release after the gate; linear pieces are enough at these lengths.
struct Envelope {
    double attack;
    double decayTime;
    double sustain;
    double release;

    // The release falls in a straight line from the level reached at the gate, so a key let go
    // during the attack causes no jump. For lead with a gate of 0.3 s the level there is 0.7, and
    // 0.075 s later, halfway through the release, it is 0.35.
    double at(double t, double gate) const {
        if (t < gate) return held(t);
        return std::max(0.0, held(gate) * (1 - (t - gate) / release));
    }

    // The level while the key is down.
    double held(double t) const {
        // The max stops the decay slope at the sustain level. For pad, at t = 0.6 the slope gives
        // 1 - 0.25 * 0.3 / 0.6 = 0.875. decayTime is a divisor and must not be zero.
        return t < attack ? t / attack : std::max(sustain, 1 - (1 - sustain) * (t - attack) / decayTime);
    }
};

template <typename Voice>
std::vector<double> renderVoice(const Envelope& envelope, double gate, double level, Voice voice) {
    // The result outlasts the gate by the release: an arpeggio note held for 0.1 s yields 0.13 s
    // of samples.
    std::vector<double> out(samplesFor(gate + envelope.release));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        out[i] = level * envelope.at(t, gate) * voice(t);
    }
    return out;
}

std::vector<double> lead(double frequency, double gate) {
    Oscillator hollow;
    Oscillator warm;
    Oscillator vibrato;
    Filter tone;
    return renderVoice({0.01, 0.2, 0.7, 0.15}, gate, 0.30, [&](double t) {
        // Vibrato fades in once the note has sounded for a moment, like a held synth lead.
        const double depth = 0.004 * std::clamp((t - 0.15) / 0.25, 0.0, 1.0);
        // Depth is zero until 0.15 s and full from 0.4 s, when a 440 Hz note sways by about 1.8 Hz
        // either way.
        const double f = frequency * (1 + depth * vibrato.sine(5.2));
        // The saw is tuned 0.3 % sharp so that the two waves drift slowly against each other
        // instead of fusing into one.
        const double wave = 0.6 * hollow.pulse(f, 0.4) + 0.4 * warm.saw(f * 1.003);
        // Bright as the note speaks, then mellow, so long phrases do not tire the ear.
        return tone.lowpass(wave, 1500 + 2000 * decay(t, 0.1));
    });
}

// Three detuned saws under a slowly breathing filter: the chords that hold the tune together.
std::vector<double> pad(double frequency, double gate) {
    Oscillator saws[3];
    Oscillator breath;
    Filter tone;
    return renderVoice({0.3, 0.6, 0.75, 0.6}, gate, 0.2, [&](double) {
        const double wave = saws[0].saw(frequency * 0.996) + saws[1].saw(frequency) + saws[2].saw(frequency * 1.004);
        // Dividing by 3 keeps the sum within one saw's range. The cutoff sways between 650 and
        // 1350 Hz, about once in 3.3 s.
        return tone.lowpass(wave / 3, 1000 + 350 * breath.sine(0.3), 0.8);
    });
}

std::vector<double> bass(double frequency, double gate) {
    Oscillator body;
    Oscillator sub;
    Filter tone;
    return renderVoice({0.003, 0.1, 0.8, 0.04}, gate, 0.45, [&](double t) {
        // The sine runs at the note's own frequency and strengthens its fundamental, which the saw
        // already contains.
        const double wave = body.saw(frequency) + 0.5 * sub.sine(frequency);
        return tone.lowpass(wave, 260 + 1400 * decay(t, 0.07), 1.3);
    });
}

std::vector<double> arpeggio(double frequency, double gate) {
    Oscillator square;
    Filter tone;
    return renderVoice({0.002, 0.09, 0.25, 0.03}, gate, 0.11,
                       [&](double) { return tone.lowpass(square.pulse(frequency, 0.5), 2200); });
}

std::vector<double> noiseHit(double seconds, double tau, double level, uint32_t seed, double highpassCutoff) {
    std::vector<double> out(samplesFor(seconds));
    // A fixed seed makes a given drum sound identical at every hit.
    Noise noise(seed);
    Filter filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        // The last factor ramps up over the first millisecond, because a hit starting at full
        // level would click.
        out[i] = level * filter.highpass(noise.next(), highpassCutoff) * decay(t, tau) * std::min(1.0, t / 0.001);
    }
    // The decay never quite reaches zero, so the last quarter is faded out; for the 0.3 s open hat
    // that is the final 0.075 s.
    fadeEdges(out, 0, seconds / 4);
    return out;
}

std::vector<double> kick() {
    std::vector<double> out(samplesFor(0.35));
    Oscillator body;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        // The pitch drops quickly from about 160 Hz towards 45 Hz while the loudness fades more
        // slowly, which makes the thump.
        out[i] = 0.55 * body.sine(45 + 115 * decay(t, 0.03)) * decay(t, 0.16) * std::min(1.0, t / 0.001);
    }
    fadeEdges(out, 0, 0.05);
    return out;
}

std::vector<double> snare() {
    std::vector<double> out = noiseHit(0.25, 0.09, 0.4, 0x5AA3, 900);
    Oscillator body;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        // Added onto the finished noise; the tone dies away twice as fast, leaving the noise as
        // the tail.
        out[i] += 0.25 * body.sine(190) * decay(t, 0.045) * std::min(1.0, t / 0.001);
    }
    return out;
}

}  // namespace

std::vector<double> renderNote(const std::string& instrument, int midiNote, double gateSeconds) {
    const double frequency = noteFrequency(midiNote);
    if (instrument == "lead") return lead(frequency, gateSeconds);
    if (instrument == "bass") return bass(frequency, gateSeconds);
    if (instrument == "arp") return arpeggio(frequency, gateSeconds);
    if (instrument == "pad") return pad(frequency, gateSeconds);
    throw std::invalid_argument("no instrument named " + instrument);
}

std::vector<double> renderDrum(char drum) {
    switch (drum) {
        case 'k': return kick();
        case 's': return snare();
        case 'h': return noiseHit(0.08, 0.022, 0.10, 0x4A7, 7000);
        case 'o': return noiseHit(0.3, 0.12, 0.09, 0x0BE7, 6000);
        case 'c': return noiseHit(1.4, 0.5, 0.18, 0xC4A5, 3500);
    }
    throw std::invalid_argument(std::string("no drum named ") + drum);
}

}  // namespace qv
