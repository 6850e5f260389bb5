/*
 * Checks two parts of the sound path: rendering a log of cues to samples, and loading the segments
 * that such a render plays. The first test drives the game's sound calls on virtual time, hands
 * the logged cues to renderCueLog and compares the samples span by span. The second writes small
 * WAV files, loads them, then breaks two of them to see which one is reported.
 */
#include "platform/headless/cue_audio.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/audio/mixer.h"
#include "platform/audio/segment_loader.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"
#include "support/wav_fixture.h"

namespace qv {
namespace {

// Constant samples let a mix be read as a sum: 100 and 1000 sounding together give 1100.
SoundData constant(int16_t value, size_t frames, bool looping) {
    SoundData sound;
    sound.samples.assign(frames * outputChannels, value);
    sound.looping = looping;
    sound.loopEnd = looping ? frames : 0;
    return sound;
}

// The left channel of frames [begin, end) must all be value.
void expectSpan(const std::vector<int16_t>& samples, size_t begin, size_t end, int16_t value) {
    // Channels are interleaved, so frame * 2 is the left sample. A failed ASSERT leaves just this
    // helper; the calling test goes on to its next span.
    for (size_t frame = begin; frame < end; ++frame) ASSERT_EQ(samples[frame * 2], value) << "frame " << frame;
}

TEST(CueAudio, TheGamesCuesSoundAtTheirVirtualTicksAcrossTheClockWrap) {
    SegmentSounds sounds;
    sounds[static_cast<size_t>(themeSegment)] = constant(100, 30, true);
    sounds[static_cast<size_t>(shot1Segment)] = constant(1000, 220, false);
    HeadlessWorld world;
    // This is 0xFFFFFFF1: the count reaches 0 after 15 ms, and the 30 ms span ends at tick 15.
    const uint32_t start = 0xFFFFFFFFu - 14;  // the span runs over the 32-bit wrap
    world.setTicks(start - 5);
    playEffect(shot1Segment);  // before the rendered span: left out
    world.setTicks(start);
    playMusic(themeSegment);
    sleepMilliseconds(10);
    playEffect(shot1Segment);
    sleepMilliseconds(10);
    stopAllSound();
    sleepMilliseconds(10);
    playMusic(themeSegment);  // at the span's end: left out

    // The end tick is numerically below the start, so the length has to be the unsigned
    // difference, 30.
    const std::vector<int16_t> samples = renderCueLog(world.cueLog(), sounds, start, getTickCount());
    ASSERT_EQ(samples.size(), 1323u * outputChannels);  // 30 ms at 44.1 kHz
    // Everything comes out one limiter latency after its cue, and the stop fades.
    const size_t late = Limiter::latencyFrames;
    expectSpan(samples, 0, late, 0);
    expectSpan(samples, late, 441 + late, 100);
    // The shot starts at 10 ms, frame 441, and its 220 frames end at 661, well before the stop at
    // 882.
    expectSpan(samples, 441 + late, 661 + late, 1100);
    expectSpan(samples, 661 + late, 882 + late, 100);
    for (size_t f = 0; f < Voices::fadeFrames; ++f)
        ASSERT_NEAR(samples[(882 + late + f) * 2], 100.0 * (Voices::fadeFrames - f) / Voices::fadeFrames, 0.5) << f;
    expectSpan(samples, 882 + late + Voices::fadeFrames, 1323, 0);
}

TEST(SegmentLoader, LoadsTheSixFromADirectoryAndNamesTheFirstThatFails) {
    test::TempDir dir;
    for (int index = 0; index < segmentCount; ++index) {
        // File n holds n + 1 stereo frames, so the lengths prove that each slot got its own file.
        const std::vector<uint8_t> bytes = test::wavBytes(std::vector<int16_t>(2 * (index + 1), 9));
        test::writeFile(dir.file(segmentFileName(static_cast<Segment>(index))),
                        std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    SegmentSounds sounds;
    std::string file;
    std::string reason;
    ASSERT_TRUE(loadSegments(dir.path(), sounds, file, reason)) << file << ": " << reason;
    for (int index = 0; index < segmentCount; ++index) EXPECT_EQ(sounds[index].frames(), size_t(index + 1));

    // Both files are now broken, so the result also shows which of them the loader reports.
    test::writeFile(dir.file("explosion2.sgt"), {'R', 'I', 'F', 'F'});
    test::writeFile(dir.file("shot1.sgt"), {});
    EXPECT_FALSE(loadSegments(dir.path(), sounds, file, reason));
    EXPECT_EQ(file, "explosion2.sgt");
    EXPECT_EQ(reason, "too short for a RIFF header");
}

}  // namespace
}  // namespace qv
