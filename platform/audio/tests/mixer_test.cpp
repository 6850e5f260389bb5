#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    SoundData sound;
    for (size_t f = 0; f < frames; ++f) {
        sound.samples.push_back(static_cast<int16_t>(f + base));
        sound.samples.push_back(static_cast<int16_t>(-static_cast<int16_t>(f + base)));
    }
    return sound;
}

SoundData looped(SoundData sound, size_t start, size_t end) {
    sound.looping = true;
    sound.loopStart = start;
    sound.loopEnd = end;
    return sound;
}

constexpr uint32_t fade = Voices::fadeFrames;

// What a voice of constant value contributes f frames after it was stopped.
float fading(float value, size_t f) { return f < fade ? value * float(fade - f) / fade : 0; }

class VoicesTest : public testing::Test {
protected:
    SoundData& sound(Segment segment) { return sounds[static_cast<size_t>(segment)]; }

    // The left channel of the next frames of the sum (right is checked where it differs).
    std::vector<float> nextLeft(size_t frames) {
        std::vector<float> out(frames * outputChannels, 12345);  // garbage the sum must overwrite
        voices.sum(out.data(), frames);
        std::vector<float> left;
        for (size_t f = 0; f < frames; ++f) left.push_back(out[f * 2]);
        return left;
    }

    size_t playing(Segment segment) const {
        return std::count_if(voices.list().begin(), voices.list().end(),
                             [&](const Voice& voice) { return voice.segment == segment && !voice.stopped; });
    }

    SegmentSounds sounds;
    Voices voices{sounds};
};

TEST_F(VoicesTest, PlayMusicStartsTheNewPrimaryAtOnceWhileTheOldFadesAndEffectsGoOn) {
    sound(themeSegment) = looped(constant(100, 8), 0, 8);
    sound(gongSegment) = constant(1000, 500);
    sound(shot1Segment) = looped(constant(7, 4), 0, 4);
    voices.apply({CueKind::playMusic, themeSegment});
    voices.apply({CueKind::playEffect, shot1Segment});
    EXPECT_EQ(nextLeft(3), (std::vector<float>{107, 107, 107}));

    voices.apply({CueKind::playMusic, gongSegment});
    EXPECT_EQ(playing(themeSegment), 0u);
    const std::vector<float> heard = nextLeft(fade + 2);
    for (size_t f = 0; f < heard.size(); ++f) ASSERT_FLOAT_EQ(heard[f], 1007 + fading(100, f)) << "frame " << f;

    // The theme as primary again replaces the gong; a primary of the same segment restarts it.
    sound(themeSegment) = ramp(1000);
    voices.apply({CueKind::playMusic, themeSegment});
    nextLeft(fade);
    EXPECT_EQ(nextLeft(2), (std::vector<float>{fade + 1 + 7, fade + 2 + 7}));
    voices.apply({CueKind::playMusic, themeSegment});
    EXPECT_FLOAT_EQ(nextLeft(1)[0], 1 + 7 + (fade + 3) * fading(1, 0));
    nextLeft(fade);
    EXPECT_EQ(playing(themeSegment), 1u);
    ASSERT_EQ(voices.list().size(), 2u);
    EXPECT_EQ(voices.list()[0].segment, shot1Segment);
}

TEST_F(VoicesTest, EffectsOverlapTheMusicAndEachOther) {
    sound(themeSegment) = looped(constant(100, 4), 0, 4);
    sound(explosion2Segment) = constant(1000, 6);
    sound(shot1Segment) = constant(10, 3);
    voices.apply({CueKind::playMusic, themeSegment});
    voices.apply({CueKind::playEffect, explosion2Segment});
    EXPECT_EQ(nextLeft(2), (std::vector<float>{1100, 1100}));
    voices.apply({CueKind::playEffect, shot1Segment});
    EXPECT_EQ(nextLeft(1), (std::vector<float>{1110}));
    voices.apply({CueKind::playEffect, shot1Segment});  // the same effect again, over the first
    EXPECT_EQ(nextLeft(5), (std::vector<float>{1120, 1120, 1110, 100, 100}));
    EXPECT_EQ(voices.list().size(), 1u);
}

TEST_F(VoicesTest, StopMusicFadesEveryInstanceOfItsSegmentButNotOneStartedAfterwards) {
    sound(shot1Segment) = looped(constant(1, 4), 0, 4);
    sound(shot2Segment) = looped(constant(100, 4), 0, 4);
    voices.apply({CueKind::playMusic, shot1Segment});
    voices.apply({CueKind::playEffect, shot1Segment});
    voices.apply({CueKind::playEffect, shot2Segment});
    voices.apply({CueKind::playEffect, shot1Segment});
    EXPECT_EQ(nextLeft(1), (std::vector<float>{103}));
    voices.apply({CueKind::stopMusic, shot1Segment});
    voices.apply({CueKind::stopMusic, gongSegment});  // nothing of it plays: nothing changes
    EXPECT_EQ(playing(shot1Segment), 0u);

    // Started while the others still fade: it plays on, whole, through the fade and after it.
    voices.apply({CueKind::playMusic, shot1Segment});
    const std::vector<float> heard = nextLeft(fade + 2);
    for (size_t f = 0; f < heard.size(); ++f) ASSERT_FLOAT_EQ(heard[f], 101 + fading(3, f)) << "frame " << f;
    ASSERT_EQ(voices.list().size(), 2u);
    EXPECT_EQ(voices.list()[0].segment, shot2Segment);
    EXPECT_FALSE(voices.list()[1].stopped);

    // A second stop finds only the new instance.
    voices.apply({CueKind::stopMusic, shot1Segment});
    const std::vector<float> after = nextLeft(fade + 1);
    for (size_t f = 0; f < after.size(); ++f) ASSERT_FLOAT_EQ(after[f], 100 + fading(1, f)) << "frame " << f;
}

TEST_F(VoicesTest, StopAllSoundRampsEveryVoiceToSilenceOverTheFade) {
    // A loop far shorter than the fade keeps wrapping while it fades; the one-shot outlasts it.
    sound(themeSegment) = looped(ramp(4, 1000), 0, 4);
    sound(explosion1Segment) = constant(20000, 1000);
    voices.apply({CueKind::playMusic, themeSegment});
    voices.apply({CueKind::playEffect, explosion1Segment});
    voices.apply({CueKind::playEffect, explosion1Segment});
    nextLeft(1);
    voices.apply({CueKind::stopAllSound, themeSegment});
    // Cues after the stop find nothing playing; the fading voices ignore them.
    voices.apply({CueKind::stopMusic, explosion1Segment});
    EXPECT_EQ(playing(explosion1Segment), 0u);

    std::vector<float> out((fade + 10) * outputChannels);
    voices.sum(out.data(), fade + 10);
    for (size_t f = 0; f < fade + 10; ++f) {
        const float theme = float(1000 + (f + 1) % 4);
        ASSERT_NEAR(out[2 * f], (40000 + theme) * fading(1, f), 0.01) << "frame " << f;
        ASSERT_NEAR(out[2 * f + 1], (40000 - theme) * fading(1, f), 0.01) << "frame " << f;
    }
    EXPECT_TRUE(voices.list().empty());
}

TEST_F(VoicesTest, AStoppedOneShotThatEndsDuringItsFadeIsGone) {
    sound(shot2Segment) = constant(50, 10);
    voices.apply({CueKind::playEffect, shot2Segment});
    nextLeft(4);
    voices.apply({CueKind::stopAllSound, themeSegment});
    const std::vector<float> heard = nextLeft(8);
    for (size_t f = 0; f < 6; ++f) EXPECT_FLOAT_EQ(heard[f], fading(50, f));
    EXPECT_EQ(heard[6], 0);
    EXPECT_TRUE(voices.list().empty());
}

TEST_F(VoicesTest, ALoopShorterThanABufferRepeatsExactlyAcrossBuffers) {
    // Frames 1..6, looping over frames 2..4 (values 3, 4, 5) after the lead-in.
    sound(themeSegment) = looped(ramp(6), 2, 5);
    voices.apply({CueKind::playMusic, themeSegment});
    std::vector<float> heard = nextLeft(1100);
    for (size_t frames : {1, 2, 98}) {
        const std::vector<float> more = nextLeft(frames);
        heard.insert(heard.end(), more.begin(), more.end());
    }
    std::vector<float> expected{1, 2};
    while (expected.size() < heard.size())
        for (float value : {3, 4, 5}) expected.push_back(value);
    expected.resize(heard.size());
    EXPECT_EQ(heard, expected);
}

TEST_F(VoicesTest, AOneShotEndsCleanlyAndLeavesTheVoices) {
    sound(gongSegment) = ramp(700);
    voices.apply({CueKind::playEffect, gongSegment});
    std::vector<float> out(1000 * outputChannels, 12345);
    voices.sum(out.data(), 1000);
    for (size_t f = 0; f < 1000; ++f) {
        const float left = f < 700 ? float(f + 1) : 0;
        ASSERT_EQ(out[f * 2], left) << "frame " << f;
        ASSERT_EQ(out[f * 2 + 1], -left) << "frame " << f;
    }
    EXPECT_TRUE(voices.list().empty());
}

TEST_F(VoicesTest, AOneShotEndingExactlyAtABufferEdgeIsGoneFromTheNext) {
    sound(shot2Segment) = constant(5, 4);
    voices.apply({CueKind::playEffect, shot2Segment});
    EXPECT_EQ(nextLeft(4), (std::vector<float>{5, 5, 5, 5}));
    EXPECT_TRUE(voices.list().empty());
    EXPECT_EQ(nextLeft(2), (std::vector<float>{0, 0}));
}

// A sound still arriving: no samples yet (a web page makes its theme while the game starts).
SoundData arriving() { return SoundData{.arriving = true}; }

TEST_F(VoicesTest, AMusicVoiceOfAnArrivingSoundIsSilentThenPlaysOnFromWhereItWouldBe) {
    // Frames 1..10 looping over frames 4..9 (values 5..10), and a one-shot of the same frames.
    const SoundData loop = looped(ramp(10), 4, 10);
    const SoundData oneShot = ramp(10);
    struct Case {
        const char* what;
        const SoundData& theme;
        size_t framesBeforeArrival;
    };
    const Case cases[] = {
        {"before the loop starts", loop, 3},      {"inside the loop's first pass", loop, 7},
        {"exactly at the loop's end", loop, 10},  {"after many passes of the loop", loop, 10 + 6 * 50 + 2},
        {"past a long mixing block", loop, 1234}, {"inside a one-shot", oneShot, 4},
        {"past a one-shot's end", oneShot, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What a voice with the sound there from the start sounds: the reference.
        SegmentSounds whole;
        whole[static_cast<size_t>(themeSegment)] = c.theme;
        Voices reference(whole);
        reference.apply({CueKind::playMusic, themeSegment});
        std::vector<float> expected((c.framesBeforeArrival + 30) * outputChannels);
        reference.sum(expected.data(), c.framesBeforeArrival + 30);

        SegmentSounds late;
        late[static_cast<size_t>(themeSegment)] = arriving();
        late[static_cast<size_t>(shot1Segment)] = looped(constant(1000, 4), 0, 4);
        Voices played(late);
        played.apply({CueKind::playMusic, themeSegment});
        played.apply({CueKind::playEffect, shot1Segment});
        std::vector<float> meanwhile(c.framesBeforeArrival * outputChannels);
        played.sum(meanwhile.data(), c.framesBeforeArrival);
        EXPECT_TRUE(std::all_of(meanwhile.begin(), meanwhile.end(), [](float s) { return s == 1000; }))
            << "only the effect of a sound already there is heard";

        late[static_cast<size_t>(themeSegment)] = c.theme;
        played.arrived(themeSegment);
        std::vector<float> after(30 * outputChannels);
        played.sum(after.data(), 30);
        for (size_t i = 0; i < after.size(); ++i)
            ASSERT_EQ(after[i] - 1000, expected[c.framesBeforeArrival * outputChannels + i]) << "sample " << i;
    }
}

TEST_F(VoicesTest, AVoiceStoppedWhileItsSoundArrivesEnds) {
    sound(themeSegment) = arriving();
    voices.apply({CueKind::playMusic, themeSegment});
    nextLeft(100);
    voices.apply({CueKind::stopMusic, themeSegment});
    EXPECT_EQ(nextLeft(1), (std::vector<float>{0}));
    EXPECT_TRUE(voices.list().empty()) << "a silent voice has nothing to fade";

    // Stopped, and the sound arrives before the next buffer: it ends all the same, and the music
    // started afterwards plays from its own start.
    voices.apply({CueKind::playMusic, themeSegment});
    nextLeft(100);
    voices.apply({CueKind::stopAllSound, themeSegment});
    voices.apply({CueKind::playMusic, themeSegment});
    nextLeft(5);
    sound(themeSegment) = looped(ramp(20), 0, 20);
    voices.arrived(themeSegment);
    EXPECT_EQ(nextLeft(3), (std::vector<float>{6, 7, 8}));
    EXPECT_EQ(voices.list().size(), 1u);
}

TEST_F(VoicesTest, AnEffectOfAnArrivingSoundIsNeverHeardFromItsMiddle) {
    sound(gongSegment) = arriving();
    voices.apply({CueKind::playEffect, gongSegment});
    voices.apply({CueKind::playEffect, gongSegment});
    nextLeft(3);
    EXPECT_EQ(voices.list().size(), 2u) << "it keeps its place while the sound arrives";
    sound(gongSegment) = ramp(10);
    voices.arrived(gongSegment);
    EXPECT_TRUE(voices.list().empty());
    EXPECT_EQ(nextLeft(2), (std::vector<float>{0, 0}));
    // Cued once the sound is there, it plays whole.
    voices.apply({CueKind::playEffect, gongSegment});
    EXPECT_EQ(nextLeft(3), (std::vector<float>{1, 2, 3}));
}

// The mixer as the audio output runs it: voices, then the limiter.
class MixerTest : public VoicesTest {
protected:
    std::vector<int16_t> mixFrames(size_t frames) {
        std::vector<int16_t> out(frames * outputChannels);
        mixer.mix(out.data(), frames);
        return out;
    }
    Mixer mixer{sounds};
};

TEST_F(MixerTest, ASingleSoundComesOutUnchangedOneLatencyLater) {
    // Longer than a mixing block, and up to just under the limiter's ceiling.
    SoundData loud;
    for (int f = 0; f < 1500; ++f) {
        const auto value = static_cast<int16_t>(29000 * std::sin(f * 0.05));
        loud.samples.push_back(value);
        loud.samples.push_back(static_cast<int16_t>(-value / 2));
    }
    sound(explosion1Segment) = loud;
    mixer.apply({CueKind::playEffect, explosion1Segment});
    const std::vector<int16_t> out = mixFrames(Limiter::latencyFrames + 1600);
    const auto delay = static_cast<std::ptrdiff_t>(Limiter::latencyFrames * outputChannels);
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + delay, [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::equal(loud.samples.begin(), loud.samples.end(), out.begin() + delay));
    EXPECT_TRUE(std::all_of(out.begin() + delay + 3000, out.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(MixerTest, AnyPileUpOfLoudVoicesStaysUnderFullScale) {
    sound(themeSegment) = looped(constant(25000, 100), 0, 100);
    sound(explosion1Segment) = ramp(3000, -32000);  // sweeps the whole 16-bit range
    mixer.apply({CueKind::playMusic, themeSegment});
    for (int i = 0; i < 40; ++i) {
        mixer.apply({CueKind::playEffect, explosion1Segment});
        const std::vector<int16_t> out = mixFrames(37);
        const int16_t peak =
            *std::max_element(out.begin(), out.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
        ASSERT_LE(std::abs(peak), Limiter::ceiling) << "after " << i + 1 << " effects";
    }
}

}  // namespace
}  // namespace qv
