/*
 * Sets up and tears down what a whole-game run needs, and turns what the headless world recorded
 * into values a test can compare. Both constructors place the archive in the temporary folder
 * first; useArchive then resets the process state, loads that archive and supplies the sound
 * files. ScreenWatcher stores one centre pixel per observed frame and works out its screen lists
 * from these on demand.
 */
#include "support/game_world.h"

#include <cstdio>
#include <filesystem>

#include "app/process_state.h"
#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/devices.h"

namespace qv {
bool operator==(const SoundCue& a, const SoundCue& b) {
    return a.kind == b.kind && (a.kind == CueKind::stopAllSound || a.segment == b.segment);
}
}  // namespace qv

namespace qv::test {

namespace {
constexpr const char* archiveName = "quorvalen.egf";
}  // namespace

GameWorld::GameWorld(const std::vector<FixtureImage>& images) {
    writeFile(dir.file(archiveName), archiveBytes(images));
    useArchive(dir.file(archiveName));
}

GameWorld::GameWorld() {
    std::filesystem::copy_file(std::string(QUORVALEN_BIN_DIR) + "/" + archiveName, dir.file(archiveName));
    useArchive(dir.file(archiveName));
}

GameWorld::~GameWorld() {
    if (devicesStarted_) stopDevices();
    resetProcessState();
    // Members are destroyed after this body, so the global archive is replaced while dir's folder
    // still exists.
    imageArchive = ImageArchive();
}

void GameWorld::useArchive(const std::string& path) {
    resetProcessState();
    imageArchive = ImageArchive(path);
    // The game checks its sound files before it starts, as in its own folder: links to the built
    // ones, or copies where the system makes no links (Windows).
    for (int index = 0; index < segmentCount; ++index) {
        const std::string name = segmentFileName(static_cast<Segment>(index));
        const std::string built = std::string(QUORVALEN_BIN_DIR) + "/" + name;
        std::error_code noLinks;
        // With an error_code a refused link falls through to the copy, while a copy that fails
        // throws.
        std::filesystem::create_symlink(built, dir.file(name), noLinks);
        if (noLinks) std::filesystem::copy_file(built, dir.file(name));
    }
}

void GameWorld::startDevices() {
    std::string reason;
    devicesStarted_ = qv::startDevices({}, reason);
    if (!devicesStarted_) std::fprintf(stderr, "the headless world's devices did not start: %s\n", reason.c_str());
}

std::vector<SoundCue> cuesOf(const std::vector<HeadlessWorld::CueRecord>& log) {
    std::vector<SoundCue> cues;
    for (const HeadlessWorld::CueRecord& record : log) cues.push_back(record.cue);
    return cues;
}

}  // namespace qv::test

namespace qv::test {

uint16_t pixelAt(const Surface& frame, int x, int y) {
    // The pitch counts bytes and a pixel takes two, so half of it is the row stride in pixels. x
    // and y are not checked.
    return frame.pixels()[static_cast<size_t>(y) * (frame.pitch() / 2) + x];
}

ScreenWatcher::ScreenWatcher(HeadlessWorld& world) {
    // The observer captures this, so the watcher has to outlive the last frame the world presents.
    world.setFrameObserver([this](const Surface& frame) { centres_.push_back(pixelAt(frame, 400, 300)); });
}

std::vector<uint16_t> ScreenWatcher::screens() const {
    std::vector<uint16_t> shown;
    // Play frames with different centres all map to playScreen and so merge into one entry.
    for (uint16_t centre : centres_)
        if (shown.empty() || shown.back() != screenOf(centre)) shown.push_back(screenOf(centre));
    return shown;
}

size_t ScreenWatcher::framesOf(uint16_t id) const {
    size_t count = 0;
    for (uint16_t centre : centres_) count += screenOf(centre) == id ? 1 : 0;
    return count;
}

}  // namespace qv::test
