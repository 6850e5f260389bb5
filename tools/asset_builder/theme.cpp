#include "tools/asset_builder/theme.h"

#include <cmath>

#include "tools/asset_builder/instruments.h"
#include "tools/asset_builder/synth.h"

namespace qv {

namespace {

void addAt(std::vector<double>& mix, size_t start, const std::vector<double>& sound) {
    for (size_t i = 0; i < sound.size() && start + i < mix.size(); ++i) mix[start + i] += sound[i];
}

// Steps a note starting at step holds: itself and every '-' after it.
int heldSteps(const std::vector<std::string>& steps, size_t step) {
    int length = 1;
    while (step + length < steps.size() && steps[step + length] == "-") ++length;
    return length;
}

}  // namespace

SoundClip renderTheme(const Score& score) {
    // Whole samples a step, so every bar and the loop itself are whole numbers of samples.
    const auto stepSamples = static_cast<size_t>(std::lround(sampleRate * 60.0 / score.tempo / 4));
    std::vector<double> mix(stepSamples * score.steps());
    for (const Score::Track& track : score.tracks) {
        for (size_t step = 0; step < track.steps.size(); ++step) {
            const std::string& token = track.steps[step];
            if (token == "." || token == "-") continue;
            if (track.instrument == "drums") {
                addAt(mix, step * stepSamples, renderDrum(token[0]));
            } else {
                const double gate = double(heldSteps(track.steps, step) * stepSamples) / sampleRate;
                addAt(mix, step * stepSamples, renderNote(track.instrument, parseNote(token), gate * 0.92));
            }
        }
    }
    fadeEdges(mix, 0.003, 0.02);
    normalisePeak(mix, -4);
    return {std::move(mix), true};
}

}  // namespace qv
