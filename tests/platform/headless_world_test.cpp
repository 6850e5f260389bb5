#include "platform/headless/headless_world.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

// One value throughout lets a test tell frames apart by their first pixel. The PNG test relies on
// the width of 8 and the height of 4.
std::unique_ptr<Surface> frameFilledWith(uint16_t value) {
    auto frame = Surface::create(8, 4);
    for (int i = 0; i < 8 * 4; ++i) frame->pixels()[i] = value;
    return frame;
}

TEST(HeadlessWorldClock, PresentsStepLikeA60HzDisplayAndSleepsAddTheirTime) {
    HeadlessWorld world;
    // This is 296 below 2^32, so the wrap falls within the 18th frame, when the time passed goes
    // from 283 to 300 ms.
    world.setTicks(4294967000u);  // the tick count wraps like the real one
    auto frame = frameFilledWith(1);
    std::vector<uint32_t> steps;
    for (int n = 0; n < 60; ++n) {
        const uint32_t before = getTickCount();
        world.present(*frame);
        // Unsigned subtraction gives the right step across the wrap as well.
        steps.push_back(getTickCount() - before);
    }
    // A frame lasts 16.67 ms; the running totals, cut to whole milliseconds, are 16, 33, 50 and
    // 66, which gives these steps.
    EXPECT_EQ(std::vector<uint32_t>(steps.begin(), steps.begin() + 4), (std::vector<uint32_t>{16, 17, 17, 16}));
    for (uint32_t step : steps) EXPECT_TRUE(step == 16 || step == 17);
    EXPECT_EQ(getTickCount(), 4294967000u + 1000u);  // exactly one second per 60 frames
    sleepMilliseconds(4000);
    EXPECT_EQ(getTickCount(), 4294967000u + 5000u);
}

TEST(HeadlessWorldKeyboard, ScriptsHeldKeysAndCallbacksReachIsKeyDown) {
    HeadlessWorld world;
    EXPECT_EQ(isKeyDown(keyEscape), 0) << "every key is up before the first poll";
    world.holdKeys({keySpace, keyLeft});
    pollInput();
    EXPECT_EQ(isKeyDown(keySpace), 0x80);
    EXPECT_EQ(isKeyDown(keyLeft), 0x80);
    EXPECT_EQ(isKeyDown(keyRight), 0);
    // Reads are counted over the world's whole life. The poll above was read 0, so the callback is
    // first called with 1.
    world.setKeySource([](uint64_t read, KeySnapshot& keys) {
        if (read == 1) keys[keyReturn] = 0x80;
    });
    pollInput();
    EXPECT_EQ(isKeyDown(keySpace), 0) << "the callback starts from an empty snapshot";
    EXPECT_EQ(isKeyDown(keyReturn), 0x80);
    // Read 2: the callback sets nothing, so Enter is up again without an explicit release.
    pollInput();
    EXPECT_EQ(isKeyDown(keyReturn), 0);
    EXPECT_EQ(world.keyboardReads(), 3u);
}

TEST(HeadlessWorldKeyboard, IsKeyDownCountsOnlyTheLowEightBits) {
    HeadlessWorld world;
    world.holdKeys({keyEscape});
    pollInput();
    // 257 has the low byte 1, the index of Escape, while 256 + keyReturn falls on Enter, which is
    // not held.
    EXPECT_EQ(isKeyDown(257), 0x80);
    EXPECT_EQ(isKeyDown(256 + keyReturn), 0);
}

TEST(HeadlessWorldKeyboard, AWaitThatNothingEndsIsReportedInsteadOfSpinningForever) {
    HeadlessWorld world;
    world.setStuckReadLimit(5);
    auto frame = frameFilledWith(0);
    // Each round uses up the limit of five reads exactly. The present after round 0 and the sleep
    // after round 1 start the count afresh; nothing follows round 2, so the sixth read in a row
    // throws.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i) pollInput();
        // Time passing, by a frame or a sleep, means the run is not stuck.
        if (round == 0) world.present(*frame);
        if (round == 1) sleepMilliseconds(1);
    }
    EXPECT_THROW(pollInput(), std::runtime_error);
}

TEST(HeadlessWorldClock, FrameStepsCanBeChosen) {
    HeadlessWorld world;
    // The callback gets the frame number from 0, so the steps are 33, 5, 33, 5 and the ticks 33,
    // 38, 71, 76.
    world.setFrameSteps([](uint64_t n) { return static_cast<uint32_t>(n % 2 == 0 ? 33 : 5); });
    auto frame = frameFilledWith(1);
    for (uint32_t expected : {33u, 38u, 71u, 76u}) {
        world.present(*frame);
        EXPECT_EQ(getTickCount(), expected);
    }
}

TEST(HeadlessWorldFrames, CountsEveryFrameButKeepsNothingUnlessAsked) {
    HeadlessWorld world;
    auto a = frameFilledWith(0x1111);
    world.present(*a);
    EXPECT_EQ(world.presents(), 1u);
    EXPECT_TRUE(world.frameHashes().empty());
    EXPECT_EQ(world.lastFrame(), nullptr);
}

TEST(HeadlessWorldFrames, KeepsHashesTheLastFrameAndShowsEachToTheObserver) {
    HeadlessWorld world;
    world.keepFrameHashes();
    world.keepLastFrame();
    EXPECT_EQ(world.lastFrame(), nullptr);
    std::vector<uint16_t> seen;
    // The observer is handed each frame during present, so it has to copy what it wants to keep.
    world.setFrameObserver([&seen](const Surface& frame) { seen.push_back(frame.pixels()[0]); });
    auto a = frameFilledWith(0x1111);
    auto b = frameFilledWith(0x2222);
    world.present(*a);
    world.present(*b);
    world.present(*a);
    EXPECT_EQ(seen, (std::vector<uint16_t>{0x1111, 0x2222, 0x1111}));
    EXPECT_EQ(world.presents(), 3u);
    const auto& hashes = world.frameHashes();
    ASSERT_EQ(hashes.size(), 3u);
    // Equal frames hash alike, wherever they stand in the sequence.
    EXPECT_EQ(hashes[0], hashes[2]);
    EXPECT_NE(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[1], hashSurface(*b));
    // The kept frame is a copy: changing the presented surface afterwards does not touch it.
    a->pixels()[0] = 0x3333;
    EXPECT_EQ(world.lastFrame()->pixels()[0], 0x1111);
}

TEST(HeadlessWorldFrames, HashSeesEveryPixelButNotRowPadding) {
    // Rows shorter than one 16-pixel block, and rows of a block and a rest, both padded to the pitch.
    for (int width : {3, 19}) {
        auto frame = Surface::create(width, 2);
        const uint64_t blank = hashSurface(*frame);
        // One pixel at a time is set and put back to 0, so every comparison differs from the blank
        // frame in that pixel alone.
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows lie pitch bytes apart, which is more than width * 2 here, so the row is
                // found in bytes before x is added in pixels.
                auto* pixel = reinterpret_cast<uint16_t*>(reinterpret_cast<unsigned char*>(frame->pixels()) +
                                                          y * frame->pitch()) +
                              x;
                *pixel = 1;
                EXPECT_NE(hashSurface(*frame), blank) << width << " wide, at " << x << "," << y;
                *pixel = 0;
            }
        }
        ASSERT_GT(frame->pitch(), width * 2) << "the case needs row padding";
        // The first byte past the pixels of row 0: byte 6 for a width of 3, byte 38 for 19.
        // Without padding it would belong to row 1.
        reinterpret_cast<unsigned char*>(frame->pixels())[width * 2] = 0xFF;
        EXPECT_EQ(hashSurface(*frame), blank) << width << " wide";
    }
}

TEST(HeadlessWorldFrames, SavesTheLastFrameAsPng) {
    test::TempDir dir;
    HeadlessWorld world;
    world.keepLastFrame();
    // Before the first present there is no frame to save, and the call reports that by returning
    // false.
    EXPECT_FALSE(world.saveLastFrame(dir.file("none.png")));
    world.present(*frameFilledWith(0xF800));
    ASSERT_TRUE(world.saveLastFrame(dir.file("last.png")));
    const std::vector<unsigned char> png = test::readFile(dir.file("last.png"));
    ASSERT_GT(png.size(), 24u);
    // A PNG file starts with an 8-byte signature that has these letters at 1 to 3. The IHDR
    // chunk's length and type take the next 8 bytes, so the width is at 16 to 19 and the height at
    // 20 to 23, low byte last.
    EXPECT_EQ(std::vector<unsigned char>(png.begin() + 1, png.begin() + 4),
              (std::vector<unsigned char>{'P', 'N', 'G'}));
    EXPECT_EQ(png[19], 8);  // IHDR width, big-endian
    EXPECT_EQ(png[23], 4);  // IHDR height
    EXPECT_FALSE(world.saveLastFrame(dir.file("no/such/folder.png")));
}

TEST(HeadlessWorldSound, LogsEveryCueWithItsSegmentAndTick) {
    HeadlessWorld world;
    world.setTicks(500);
    playMusic(themeSegment);
    // Moves the clock between cues, so the ticks 500 and 520 show that each cue is stamped when it
    // is made.
    sleepMilliseconds(20);
    playEffect(shot1Segment);
    stopMusic(themeSegment);
    stopAllSound();
    const auto& log = world.cueLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].cue.kind, CueKind::playMusic);
    EXPECT_EQ(log[0].cue.segment, themeSegment);
    EXPECT_EQ(log[0].tick, 500u);
    EXPECT_EQ(log[1].cue.kind, CueKind::playEffect);
    EXPECT_EQ(log[1].cue.segment, shot1Segment);
    EXPECT_EQ(log[1].tick, 520u);
    EXPECT_EQ(log[2].cue.kind, CueKind::stopMusic);
    EXPECT_EQ(log[3].cue.kind, CueKind::stopAllSound);
    world.clearCueLog();
    EXPECT_TRUE(world.cueLog().empty());
}

TEST(HeadlessWorldDevices, StartsWithoutOpeningAnythingAndResetsTheSnapshot) {
    {
        // The inner scope destroys this world with Space still held, to show that the next one
        // does not inherit the key.
        HeadlessWorld first;
        first.holdKeys({keySpace});
        pollInput();
        ASSERT_EQ(isKeyDown(keySpace), 0x80);
    }
    HeadlessWorld world;
    EXPECT_EQ(isKeyDown(keySpace), 0);
    std::string reason;
    EXPECT_TRUE(world.start({}, reason));
    EXPECT_TRUE(reason.empty());
}

TEST(HeadlessWorldDevices, DestroyingAWorldPutsBackTheBackendAndKeysThatWereThere) {
    HeadlessWorld outer;
    outer.holdKeys({keySpace});
    pollInput();
    {
        // While it lives, the inner world receives the calls: the sleep of 5 ms counts for it and
        // not for the outer one.
        HeadlessWorld inner;
        EXPECT_EQ(isKeyDown(keySpace), 0);
        sleepMilliseconds(5);
        EXPECT_EQ(inner.ticks(), 5u);
    }
    // No poll has happened since the inner world ended, so this is the outer world's snapshot put
    // back.
    EXPECT_EQ(isKeyDown(keySpace), 0x80);
    sleepMilliseconds(7);
    // 7 and not 12: the inner world's sleep left no trace here.
    EXPECT_EQ(outer.ticks(), 7u);
}

}  // namespace
}  // namespace qv
