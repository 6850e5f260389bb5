#include "tools/asset_builder/theme.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "tools/asset_builder/instruments.h"
#include "tools/asset_builder/synth.h"
#include "tools/asset_builder/synth_space.h"

namespace qv {

namespace {

// The loop's RMS level in dB below full scale: the effects are set to sit just above it.
constexpr double loudnessDb = -20;
constexpr double echoFeedback = 0.35;
constexpr int echoDelaySteps = 3;  // a dotted eighth

// Where a part sits between left (-1) and right (1), and how much of it feeds the echo and the hall.
struct Placement {
    double pan;
    double echo;
    double hall;
};

Placement placementOf(const std::string& instrument) {
    if (instrument == "lead") return {0.1, 0.3, 0.25};
    if (instrument == "arp") return {-0.35, 0.35, 0.15};
    if (instrument == "pad") return {0, 0, 0.4};
    return {0, 0, 0.05};  // the bass
}

Placement placementOf(char drum) {
    switch (drum) {
        case 's': return {0.05, 0, 0.25};
        case 'h':
        case 'o': return {0.35, 0, 0.05};
        case 'c': return {-0.3, 0, 0.2};
    }
    return {0, 0, 0};  // the kick
}

// The theme in the making: the dry stereo mix, interleaved left/right, and the two sends.
class ThemeMix {
public:
    explicit ThemeMix(size_t frames) : dry_(2 * frames), echo_(frames), hall_(frames) {}

    // Adds a sound from frame start on; what runs past the end is cut.
    void add(size_t start, const std::vector<double>& sound, const Placement& where) {
        // Equal-power panning: a part is as loud wherever it sits.
        const double angle = (where.pan + 1) * pi / 4;
        const double toLeft = std::cos(angle);
        const double toRight = std::sin(angle);
        for (size_t i = 0; i < sound.size() && start + i < echo_.size(); ++i) {
            dry_[2 * (start + i)] += toLeft * sound[i];
            dry_[2 * (start + i) + 1] += toRight * sound[i];
            echo_[start + i] += where.echo * sound[i];
            hall_[start + i] += where.hall * sound[i];
        }
    }

    // The dry mix with the echo and then the hall added: the whole theme. The mix is spent.
    std::vector<double> finish(int echoDelay) {
        addPingPongEcho(echo_, echoDelay, echoFeedback, dry_);
        addSmallHall(hall_, dry_);
        return std::move(dry_);
    }

private:
    std::vector<double> dry_;
    std::vector<double> echo_;
    std::vector<double> hall_;
};

// Steps a note starting at step holds: itself and every '-' after it, over the tune's end into
// its start as the tune repeats.
size_t heldSteps(const std::vector<std::string>& steps, size_t step) {
    size_t length = 1;
    while (length < steps.size() && steps[(step + length) % steps.size()] == "-") ++length;
    return length;
}

// A note or a drum hit sounds the same every time it is played, and a tune plays most of them again
// and again: each is rendered once.
class RenderedSounds {
public:
    const std::vector<double>& note(const std::string& instrument, int midiNote, double gateSeconds) {
        const auto [at, added] = notes_.try_emplace({instrument, midiNote, gateSeconds});
        if (added) at->second = renderNote(instrument, midiNote, gateSeconds);
        return at->second;
    }
    const std::vector<double>& drum(char drum) {
        const auto [at, added] = drums_.try_emplace(drum);
        if (added) at->second = renderDrum(drum);
        return at->second;
    }

private:
    std::map<std::tuple<std::string, int, double>, std::vector<double>> notes_;
    std::map<char, std::vector<double>> drums_;
};

// Plays one track's step into the mix, if a note or drum starts there.
void playStep(ThemeMix& mix, RenderedSounds& sounds, const Score::Track& track, size_t step, size_t stepSamples) {
    const std::string& token = track.steps[step % track.steps.size()];
    if (token == "." || token == "-") return;
    const size_t start = step * stepSamples;
    if (track.instrument == "drums") {
        mix.add(start, sounds.drum(token[0]), placementOf(token[0]));
        return;
    }
    const double gate = double(heldSteps(track.steps, step % track.steps.size()) * stepSamples) / sampleRate;
    for (int note : parseChord(token))
        mix.add(start, sounds.note(track.instrument, note, gate * 0.92), placementOf(track.instrument));
}

// Scales the samples so that those from index from on have the RMS level rmsDb.
void scaleToLoudness(std::vector<double>& samples, size_t from, double rmsDb) {
    double power = 0;
    for (size_t i = from; i < samples.size(); ++i) power += samples[i] * samples[i];
    if (power == 0) return;
    const double gain = std::pow(10.0, rmsDb / 20) / std::sqrt(power / double(samples.size() - from));
    for (double& sample : samples) sample *= gain;
}

}  // namespace

SoundClip renderTheme(const Score& score) {
    // Whole samples a step, so every bar and the loop itself are whole numbers of samples.
    const auto stepSamples = static_cast<size_t>(std::lround(sampleRate * 60.0 / score.tempo / 4));
    const size_t leadInSteps = size_t{themeLeadInBars} * Score::stepsPerBar;
    // The tune once through, then its first bars again, now over the tails of its end.
    const size_t steps = leadInSteps + score.steps();
    ThemeMix mix(steps * stepSamples);
    RenderedSounds sounds;
    for (const Score::Track& track : score.tracks)
        for (size_t step = 0; step < steps; ++step) playStep(mix, sounds, track, step, stepSamples);
    SoundClip clip{mix.finish(static_cast<int>(echoDelaySteps * stepSamples)), true, leadInSteps * stepSamples, 2};
    scaleToLoudness(clip.samples, 2 * clip.loopStart, loudnessDb);
    return clip;
}

}  // namespace qv
