// The bot's whole game rendered offline through the game's own mixer with the built sounds, and
// the theme played twice through: the figures are printed, and the ones that matter asserted.
// A test rather than a tool, so that every build checks them: a sound or mixer change that brings
// back a clip, a click or a gap fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/bot.h"
#include "support/game_world.h"
#include "app/win_main.h"
#include "platform/headless/cue_audio.h"
#include "platform/audio/segment_loader.h"
#include "support/mix_figures.h"

namespace qv {
namespace {

// Below -40 dBFS on both sides a stretch of music counts as silence.
constexpr int quiet = 328;
constexpr size_t fiftyMilliseconds = outputRate / 20;
constexpr size_t oneMillisecond = outputRate / 1000;
constexpr size_t latency = Limiter::latencyFrames;
constexpr size_t fade = Voices::fadeFrames;
// A 5 ms fade of anything up to full scale steps by no more than this a frame.
constexpr int rampedStep = 32768 / (5 * oneMillisecond) + 1;

double milliseconds(size_t frames) { return 1000.0 * double(frames) / outputRate; }

SegmentSounds builtSounds() {
    SegmentSounds sounds;
    std::string file;
    std::string reason;
    EXPECT_TRUE(loadSegments(QUORVALEN_BIN_DIR, sounds, file, reason)) << file << ": " << reason;
    return sounds;
}

// What one stop took out of the mix: the mix played on from the stop without it, less the mix
// with it. steps is the largest step of that difference in the first millisecond after the stop
// is heard, where a cut would jump by the whole level of what it stopped; level is how loud the
// stopped sound still was once the fade was over.
struct StopFigure {
    int step = 0;
    int level = 0;
};

StopFigure measureStop(const Mixer& mixer, const SoundCue& cue) {
    Mixer kept = mixer;
    Mixer stopped = mixer;
    stopped.apply(cue);
    // playMusic also starts its segment: the mix without the stop starts it too, as an effect.
    if (cue.kind == CueKind::playMusic) kept.apply({CueKind::playEffect, cue.segment});
    const size_t frames = latency + fade + 10 * oneMillisecond;
    std::vector<int16_t> with(frames * outputChannels);
    std::vector<int16_t> without(frames * outputChannels);
    stopped.mix(with.data(), frames);
    kept.mix(without.data(), frames);
    StopFigure figure;
    int before[outputChannels] = {};
    for (size_t f = latency; f < frames; ++f) {
        for (int side = 0; side < outputChannels; ++side) {
            const int removed = without[f * outputChannels + side] - with[f * outputChannels + side];
            if (f <= latency + oneMillisecond) figure.step = std::max(figure.step, std::abs(removed - before[side]));
            if (f >= latency + fade) figure.level = std::max(figure.level, std::abs(removed));
            before[side] = removed;
        }
    }
    return figure;
}

bool isStop(const SoundCue& cue) { return cue.kind != CueKind::playEffect; }

// The cues that end a stretch of the theme playing.
bool endsTheme(const SoundCue& cue) {
    return cue.kind == CueKind::stopAllSound || cue.kind == CueKind::playMusic ||
           (cue.kind == CueKind::stopMusic && cue.segment == themeSegment);
}

TEST(WholeGameMix, TheBotsGameNeverReachesFullScaleAndEverySoundEndsOnARamp) {
    const SegmentSounds sounds = builtSounds();
    test::GameWorld game;
    game.world.setKeySource(test::botKeys);
    ASSERT_EQ(WinMain(), 0);
    const std::vector<HeadlessWorld::CueRecord>& log = game.world.cueLog();
    ASSERT_FALSE(log.empty());

    // From the first cue until every tail has died away, looking at each stop on the way.
    struct Heard {
        SoundCue cue;
        size_t frame;
    };
    std::vector<Heard> heard;
    std::vector<StopFigure> stops;
    const auto probe = [&](const Mixer& mixer, const SoundCue& cue, size_t frame) {
        heard.push_back({cue, frame + latency});
        if (!isStop(cue)) return;
        const StopFigure stop = measureStop(mixer, cue);
        if (stop.level > 0) stops.push_back(stop);
    };
    const std::vector<int16_t> mix = renderCueLog(log, sounds, log.front().tick, game.world.ticks() + 3000, probe);
    const size_t frames = mix.size() / outputChannels;

    size_t longestThemeSilence = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        if (heard[i].cue.kind != CueKind::playMusic || heard[i].cue.segment != themeSegment) continue;
        size_t end = i + 1;
        while (end < heard.size() && !endsTheme(heard[end].cue)) ++end;
        const size_t until = std::min(end < heard.size() ? heard[end].frame : frames, frames);
        longestThemeSilence = std::max(longestThemeSilence, test::longestQuietRun(mix, heard[i].frame, until, quiet));
    }
    const auto loudestStep =
        std::max_element(stops.begin(), stops.end(), [](auto a, auto b) { return a.step < b.step; });
    const auto loudestStop =
        std::max_element(stops.begin(), stops.end(), [](auto a, auto b) { return a.level < b.level; });
    int stepIntoSilence = 0;
    const std::vector<test::SilenceOnset> onsets = test::silenceOnsets(mix, 10 * oneMillisecond);
    for (const test::SilenceOnset& onset : onsets) stepIntoSilence = std::max(stepIntoSilence, onset.lastSample);
    const int peak = test::peakOf(mix);
    const size_t fullScale = test::fullScaleSamples(mix);

    std::printf("the bot's game through the mixer: %.1f s, %zu cues\n", double(frames) / outputRate, log.size());
    std::printf("  peak %d (%.1f dBFS), RMS %.1f dBFS, samples at full scale %zu\n", peak, test::decibels(peak),
                test::decibels(test::rmsOf(mix)), fullScale);
    ASSERT_FALSE(stops.empty());
    std::printf(
        "  %zu stops of something sounding: largest step at a stop %d (stopping a sound at level %d); "
        "a cut of the loudest stopped sound would have stepped %d\n",
        stops.size(), loudestStep->step, loudestStep->level, loudestStop->level);
    std::printf("  sound ends in silence %zu times: largest step into silence %d\n", onsets.size(), stepIntoSilence);
    std::printf("  longest silence while the theme plays: %.1f ms\n", milliseconds(longestThemeSilence));

    EXPECT_EQ(fullScale, 0u);
    EXPECT_LE(peak, Limiter::ceiling);
    // Every stop ramps: in its first millisecond it takes out no more than a small part of the sound.
    for (const StopFigure& stop : stops) EXPECT_LE(stop.step, stop.level / 4 + rampedStep) << "level " << stop.level;
    ASSERT_FALSE(onsets.empty());
    EXPECT_LE(stepIntoSilence, rampedStep);
    EXPECT_LE(longestThemeSilence, fiftyMilliseconds);
}

TEST(WholeGameMix, TwoPassesOfTheThemeHaveNoGap) {
    const SegmentSounds sounds = builtSounds();
    const SoundData& theme = sounds[static_cast<size_t>(themeSegment)];
    ASSERT_TRUE(theme.looping);
    // Played from its start, through its loop twice, plus the limiter's delay.
    const size_t frames = latency + theme.loopEnd + (theme.loopEnd - theme.loopStart);
    const auto ticks = static_cast<uint32_t>(frames * 1000 / outputRate + 1);
    const std::vector<int16_t> mix = renderCueLog({{{CueKind::playMusic, themeSegment}, 0}}, sounds, 0, ticks);
    const size_t silence = test::longestQuietRun(mix, latency, mix.size() / outputChannels, quiet);
    std::printf("the theme twice through its loop (%.1f s): longest silence %.1f ms, RMS %.1f dBFS, peak %.1f dBFS\n",
                double(frames) / outputRate, milliseconds(silence), test::decibels(test::rmsOf(mix)),
                test::decibels(test::peakOf(mix)));
    EXPECT_LE(silence, fiftyMilliseconds);
}

}  // namespace
}  // namespace qv
