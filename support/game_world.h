#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/image_ids.h"
#include "platform/headless/headless_world.h"
#include "platform/sound.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
// Cues compare by kind and, except for stopAllSound, segment (found by lookup beside SoundCue).
bool operator==(const SoundCue& a, const SoundCue& b);
}  // namespace qv

namespace qv::test {

// What a whole-game test starts from: the process state as at program start (and again once the
// test is done), a headless world, and a temporary working directory (where "hiscr.dat" lands)
// holding the archive and links to the built sound files.
class GameWorld {
public:
    // With a fixture archive made of these images.
    explicit GameWorld(const std::vector<FixtureImage>& images);
    // With the real archive the build made.
    GameWorld();
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Starts the devices for tests that call a screen, a set-up or an attempt on its own.
    void startDevices();

    TempDir dir{true};
    HeadlessWorld world;

private:
    void useArchive(const std::string& path);
    bool devicesStarted_ = false;
};

// The cues the tests look for, by name.
namespace cues {
inline const SoundCue themeOn{CueKind::playMusic, themeSegment};
inline const SoundCue themeOff{CueKind::stopMusic, themeSegment};
inline const SoundCue silence{CueKind::stopAllSound, themeSegment};
inline const SoundCue gong{CueKind::playMusic, gongSegment};
inline const SoundCue deathBang{CueKind::playEffect, explosion1Segment};
inline const SoundCue enemyBang{CueKind::playEffect, explosion2Segment};
inline const SoundCue shotSound{CueKind::playEffect, shot1Segment};
}  // namespace cues

// The cues of the log, without their ticks.
std::vector<SoundCue> cuesOf(const std::vector<HeadlessWorld::CueRecord>& log);

}  // namespace qv::test

namespace qv::test {

// The pixel at (x, y) of a frame.
uint16_t pixelAt(const Surface& frame, int x, int y);

// What ScreenWatcher lists for a play frame.
inline constexpr uint16_t playScreen = 0;

// Watches the presented frames through the world's frame observer: keeps, per frame, the colour
// at the screen's centre (a full-screen fixture picture's id, or a small value in play) and lets
// a test grab copies of frames it wants to read.
class ScreenWatcher {
public:
    using Screens = std::vector<uint16_t>;

    explicit ScreenWatcher(HeadlessWorld& world);
    // The pictures shown, in order, consecutive repeats merged; every play frame counts as playScreen.
    Screens screens() const;
    // How many presented frames showed picture id (playScreen: play frames).
    size_t framesOf(uint16_t id) const;
    const std::vector<uint16_t>& centres() const { return centres_; }

private:
    static uint16_t screenOf(uint16_t centre) { return centre >= titleImage ? centre : playScreen; }
    std::vector<uint16_t> centres_;
};

}  // namespace qv::test
