/*
 * Feeds cues to the mixer and compares the samples it mixes and the voices it keeps. A test fills
 * slots of the fixture's sound table, applies cues and then pulls frames. Each pull moves the
 * playing voices on, so the expected numbers depend on the frames pulled before. Constant sounds
 * of different levels show in the sum which voices play, and ramps show how far a voice has got.
 */
#include "platform/mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qv {
namespace {

// A one-shot sound of the given length whose left and right samples are both value.
SoundData constant(int16_t value, size_t frames) {
    SoundData sound;
    sound.samples.assign(frames * outputChannels, value);
    return sound;
}

// Frame f holds f + base on the left and -(f + base) on the right.
SoundData ramp(size_t frames, int16_t base = 1) {
    // With the default base the first frame is 1, not 0, so it cannot be mistaken for silence.
    SoundData sound;
    for (size_t f = 0; f < frames; ++f) {
        // f + base must stay within 16 bits, or the cast would change the value.
        sound.samples.push_back(static_cast<int16_t>(f + base));
        sound.samples.push_back(static_cast<int16_t>(-static_cast<int16_t>(f + base)));
    }
    return sound;
}

// The end is exclusive. Playback runs from frame 0 up to end and then goes back to start, so
// frames from end on are never heard.
SoundData looped(SoundData sound, size_t start, size_t end) {
    sound.looping = true;
    sound.loopStart = start;
    sound.loopEnd = end;
    return sound;
}

class MixerTest : public testing::Test {
protected:
    SoundData& sound(Segment segment) { return sounds[static_cast<size_t>(segment)]; }

    // The left channel of the next frames of the mix (right is checked where it differs).
    std::vector<int32_t> nextLeft(size_t frames) {
        std::vector<int16_t> out(frames * outputChannels, 12345);  // garbage the mix must overwrite
        mixer.mix(out.data(), frames);
        std::vector<int32_t> left;
        // Samples are interleaved, left first, so the left one of frame f is at f * 2.
        for (size_t f = 0; f < frames; ++f) left.push_back(out[f * 2]);
        return left;
    }

    // Declared before the mixer so that it is built first and destroyed last. Tests fill it after
    // the mixer exists, and the mixer plays what they put in.
    std::array<SoundData, segmentCount> sounds;
    Mixer mixer{sounds};
};

TEST_F(MixerTest, PlayMusicReplacesThePrimaryAtOnceButLeavesEffects) {
    sound(themeSegment) = looped(constant(100, 8), 0, 8);
    sound(gongSegment) = constant(1000, 50);
    sound(shot1Segment) = constant(7, 50);
    mixer.apply({CueKind::playMusic, themeSegment});
    mixer.apply({CueKind::playEffect, shot1Segment});
    EXPECT_EQ(nextLeft(3), (std::vector<int32_t>{107, 107, 107}));

    mixer.apply({CueKind::playMusic, gongSegment});
    // 1000 from the gong and 7 from the shot; a theme still playing would make it 1107.
    EXPECT_EQ(nextLeft(2), (std::vector<int32_t>{1007, 1007}));

    // The theme as primary again replaces the gong; a primary of the same segment restarts it.
    sound(themeSegment) = ramp(10);
    mixer.apply({CueKind::playMusic, themeSegment});
    EXPECT_EQ(nextLeft(3), (std::vector<int32_t>{8, 9, 10}));
    mixer.apply({CueKind::playMusic, themeSegment});
    // The ramp starts again at 1, plus 7 from the shot. Had it gone on, this would be 11 and 12.
    EXPECT_EQ(nextLeft(2), (std::vector<int32_t>{8, 9}));
    ASSERT_EQ(mixer.voices().size(), 2u);
    // The shot is the oldest voice left, because each new primary was added behind it.
    EXPECT_EQ(mixer.voices()[0].segment, shot1Segment);
}

TEST_F(MixerTest, EffectsOverlapTheMusicAndEachOther) {
    sound(themeSegment) = looped(constant(100, 4), 0, 4);
    sound(explosion2Segment) = constant(1000, 6);
    sound(shot1Segment) = constant(10, 3);
    mixer.apply({CueKind::playMusic, themeSegment});
    mixer.apply({CueKind::playEffect, explosion2Segment});
    EXPECT_EQ(nextLeft(2), (std::vector<int32_t>{1100, 1100}));
    mixer.apply({CueKind::playEffect, shot1Segment});
    EXPECT_EQ(nextLeft(1), (std::vector<int32_t>{1110}));
    mixer.apply({CueKind::playEffect, shot1Segment});  // the same effect again, over the first
    // Three frames are gone by now, so the explosion has three left, the first shot two and the
    // second three. That gives 100 + 1000 + 10 + 10 twice, then 1110 with one shot, then the theme
    // alone.
    EXPECT_EQ(nextLeft(5), (std::vector<int32_t>{1120, 1120, 1110, 100, 100}));
    EXPECT_EQ(mixer.voices().size(), 1u);
}

TEST_F(MixerTest, SumsClampAtFullScaleOnBothSides) {
    sound(explosion1Segment) = ramp(1, 30000);  // left 30000, right -30000
    sound(explosion2Segment) = ramp(1, 20000);
    sound(shot1Segment) = ramp(1, -3000);       // left -3000, right 3000
    mixer.apply({CueKind::playEffect, explosion1Segment});
    mixer.apply({CueKind::playEffect, explosion2Segment});
    std::vector<int16_t> out(2);
    mixer.mix(out.data(), 1);
    // The sums are 50000 and -50000, beyond what 16 bits hold on either side.
    EXPECT_EQ(out, (std::vector<int16_t>{32767, -32768}));

    // Clamping happens after summing in 32 bits, not voice by voice.
    mixer.apply({CueKind::playEffect, explosion1Segment});
    // The one-frame sounds of the first part have ended, so only the new voices count: 30000 -
    // 3000 - 3000 = 24000.
    mixer.apply({CueKind::playEffect, shot1Segment});
    mixer.apply({CueKind::playEffect, shot1Segment});
    mixer.mix(out.data(), 1);
    EXPECT_EQ(out, (std::vector<int16_t>{24000, -24000}));
}

TEST_F(MixerTest, StopMusicStopsEveryInstanceOfItsSegmentOnly) {
    sound(shot1Segment) = looped(constant(1, 4), 0, 4);
    sound(shot2Segment) = looped(constant(100, 4), 0, 4);
    mixer.apply({CueKind::playMusic, shot1Segment});
    mixer.apply({CueKind::playEffect, shot1Segment});
    mixer.apply({CueKind::playEffect, shot2Segment});
    mixer.apply({CueKind::playEffect, shot1Segment});
    // The levels count the instances: three of the first shot at 1 each, one of the second at 100.
    EXPECT_EQ(nextLeft(1), (std::vector<int32_t>{103}));
    // The cue ends the music and also both effects of the same segment.
    mixer.apply({CueKind::stopMusic, shot1Segment});
    EXPECT_EQ(nextLeft(2), (std::vector<int32_t>{100, 100}));
    ASSERT_EQ(mixer.voices().size(), 1u);
    EXPECT_EQ(mixer.voices()[0].segment, shot2Segment);
    mixer.apply({CueKind::stopMusic, gongSegment});  // nothing of it plays: nothing changes
    EXPECT_EQ(nextLeft(1), (std::vector<int32_t>{100}));
}

TEST_F(MixerTest, StopAllSoundSilencesMusicAndEffects) {
    sound(themeSegment) = looped(constant(100, 4), 0, 4);
    sound(explosion1Segment) = constant(1000, 100);
    mixer.apply({CueKind::playMusic, themeSegment});
    mixer.apply({CueKind::playEffect, explosion1Segment});
    mixer.apply({CueKind::playEffect, explosion1Segment});
    EXPECT_EQ(nextLeft(1), (std::vector<int32_t>{2100}));
    // The segment named in this cue does not limit it: the explosions stop as well as the theme.
    mixer.apply({CueKind::stopAllSound, themeSegment});
    EXPECT_TRUE(mixer.voices().empty());
    EXPECT_EQ(nextLeft(3), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(MixerTest, ALoopShorterThanABufferRepeatsExactlyAcrossBuffers) {
    // Frames 1..6, looping over frames 2..4 (values 3, 4, 5) after the lead-in.
    sound(themeSegment) = looped(ramp(6), 2, 5);
    mixer.apply({CueKind::playMusic, themeSegment});
    // One call over several mixing blocks, then calls of uneven sizes that split the loop.
    std::vector<int32_t> heard = nextLeft(1100);
    // The first call ends exactly on a loop end: 2 lead-in frames and 366 passes of 3 make 1100.
    // The calls for 1 and 2 frames then split one pass between them, and the call for 98 stops in
    // the middle of another.
    for (size_t frames : {1, 2, 98}) {
        const std::vector<int32_t> more = nextLeft(frames);
        heard.insert(heard.end(), more.begin(), more.end());
    }
    std::vector<int32_t> expected{1, 2};
    while (expected.size() < heard.size()) for (int32_t value : {3, 4, 5}) expected.push_back(value);
    // Whole passes overshoot the 1201 frames heard, reaching 1202, so the surplus is cut off.
    expected.resize(heard.size());
    EXPECT_EQ(heard, expected);
}

TEST_F(MixerTest, AOneShotEndsCleanlyAndLeavesTheVoices) {
    sound(gongSegment) = ramp(700);  // longer than one mixing block
    mixer.apply({CueKind::playEffect, gongSegment});
    std::vector<int16_t> out(1000 * outputChannels, 12345);
    mixer.mix(out.data(), 1000);
    for (size_t f = 0; f < 1000; ++f) {
        // Frame 699 holds the last value, 700; from frame 700 on the mix must write silence over
        // the garbage.
        const int16_t left = f < 700 ? static_cast<int16_t>(f + 1) : 0;
        ASSERT_EQ(out[f * 2], left) << "frame " << f;
        ASSERT_EQ(out[f * 2 + 1], -left) << "frame " << f;
    }
    EXPECT_TRUE(mixer.voices().empty());
}

TEST_F(MixerTest, AOneShotEndingExactlyAtABufferEdgeIsGoneFromTheNext) {
    sound(shot2Segment) = constant(5, 4);
    mixer.apply({CueKind::playEffect, shot2Segment});
    EXPECT_EQ(nextLeft(4), (std::vector<int32_t>{5, 5, 5, 5}));
    // The voice must go in the same call that plays its last frame, not in the next one that finds
    // nothing left.
    EXPECT_TRUE(mixer.voices().empty());
    EXPECT_EQ(nextLeft(2), (std::vector<int32_t>{0, 0}));
}

}  // namespace
}  // namespace qv
