// Measures how long the game in play takes from a key to what the player sees and hears, as an X
// client of its own beside it on an Xvfb screen of 800 x 600: it presses keys through XTest at random
// moments, each held 100 ms as a person does, and times
//   - the screen: Right and Left in turn, until the ship stands elsewhere on the screen (watched in
//     the Xvfb framebuffer file, -fbdir, in the rows just above the panel the ship stands on);
//   - the sound: Space, until the shot's first sample leaves the game (the file SDL's disk audio
//     driver writes, with every sound but the shot silenced, so the first sample not zero is it;
//     the moment its buffer left the game, see SoundFile).
// The key's moment is taken as the fake key event leaves for the server. Prints one line a press,
// "screen MS" or "sound MS", and "lost screen" or "lost sound" for a press nothing answered within
// a second (the ship was hit, say); after a lost press it presses Return, which passes the intro card
// that follows a hit. Exits with 1 when more presses were lost than measured.
// Usage: key_latency_timer SCREEN_FILE SOUND_FILE PRESSES
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "xvfb_framebuffer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto held = 100ms;
constexpr auto answerLimit = 1s;
constexpr auto pollInterval = 100us;
// The ship stands on the panel, whose top is row 574 of the picture: these rows cross the ship.
constexpr size_t shipRowsTop = 560;
constexpr size_t shipRowsBottom = 574;
constexpr size_t bytesPerPixel = 4;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The ship's left edge: the start of the widest run of lit columns in its rows, which a falling
// bullet, a few pixels wide, never is.
std::optional<size_t> shipLeft(const qv::bench::XvfbFramebuffer& screen) {
    const size_t width = screen.bytesPerLine / bytesPerPixel;
    std::vector<bool> lit(width, false);
    for (size_t y = shipRowsTop; y < shipRowsBottom && y < screen.height; ++y) {
        const unsigned char* row = screen.row(y);
        for (size_t x = 0; x < width; ++x)
            if ((row[x * bytesPerPixel] | row[x * bytesPerPixel + 1] | row[x * bytesPerPixel + 2]) != 0) lit[x] = true;
    }
    std::optional<size_t> widestStart;
    size_t widest = 0;
    for (size_t x = 0; x < width;) {
        if (!lit[x]) {
            ++x;
            continue;
        }
        const size_t start = x;
        while (x < width && lit[x]) ++x;
        if (x - start > widest) {
            widest = x - start;
            widestStart = start;
        }
    }
    return widestStart;
}

// The sound the game has written so far, read as it grows. SDL's disk driver writes a buffer of 512
// frames at a time and then waits as long as the buffer plays, but through the C library's buffer
// of 4096 bytes, two of them, which reaches the file only when the next write finds it full: a buffer
// left the game as many buffer periods before it reached the file as buffers were written after it,
// the one still held back included. The period is measured from the file's growth.
class SoundFile {
public:
    static constexpr size_t frameBytes = 4;  // 16-bit stereo
    static constexpr size_t bufferBytes = 512 * frameBytes;

    explicit SoundFile(const char* path) : file_(path, std::ios::binary) {}
    bool isOpen() const { return file_.is_open(); }
    // When a sample not zero came since the last look: how many milliseconds ago the buffer holding
    // the first of them left the game.
    std::optional<double> heardSomething() {
        std::optional<size_t> firstHeard;
        char block[4096];
        for (;;) {
            file_.read(block, sizeof block);
            const auto got = static_cast<size_t>(file_.gcount());
            for (size_t i = 0; i < got && !firstHeard; ++i)
                if (block[i] != 0) firstHeard = read_ + i;
            read_ += got;
            if (got < sizeof block) break;
        }
        file_.clear();  // past the end for now; the driver writes more
        const Clock::time_point now = Clock::now();
        if (read_ != lastSize_) {
            if (lastSize_ == 0) firstGrowth_ = {now, read_};
            lastSize_ = read_;
        }
        if (!firstHeard) return std::nullopt;
        // The buffers in the file after the one holding that sample, and the one held back.
        const size_t buffersAfter = read_ / bufferBytes - *firstHeard / bufferBytes;
        return static_cast<double>(buffersAfter) * bufferMilliseconds(now);
    }

private:
    double bufferMilliseconds(Clock::time_point now) const {
        const double elapsed = std::chrono::duration<double, std::milli>(now - firstGrowth_.first).count();
        const size_t grown = read_ - firstGrowth_.second;
        return grown >= 20 * bufferBytes ? elapsed * bufferBytes / static_cast<double>(grown) : 512 * 1000.0 / 44100;
    }

    std::ifstream file_;
    size_t read_ = 0;
    size_t lastSize_ = 0;
    std::pair<Clock::time_point, size_t> firstGrowth_;
};

class KeyPresser {
public:
    explicit KeyPresser(Display* display) : display_(display) {}
    // Presses the key and returns the moment the press left for the server.
    Clock::time_point press(KeySym key) { return send(key, true); }
    void release(KeySym key) { send(key, false); }
    void tap(KeySym key) {
        press(key);
        std::this_thread::sleep_for(held);
        release(key);
    }

private:
    Clock::time_point send(KeySym key, bool down) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
        XFlush(display_);
        return Clock::now();
    }
    Display* display_;
};

// Presses the key, waits until answered() tells how long ago the answer came, and keeps it down
// 100 ms in all. Returns the milliseconds to the answer, or nothing when none came within the limit.
template <typename Answered>
std::optional<double> timePress(KeyPresser& keys, KeySym key, Answered answered) {
    const Clock::time_point pressed = keys.press(key);
    std::optional<double> latency;
    while (Clock::now() - pressed < answerLimit) {
        if (const std::optional<double> ago = answered()) {
            latency = millisecondsSince(pressed) - *ago;
            break;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    std::this_thread::sleep_until(pressed + held);
    keys.release(key);
    return latency;
}

struct Tally {
    int measured = 0;
    int lost = 0;
};

void report(const char* what, std::optional<double> latency, Tally& tally, KeyPresser& keys) {
    if (latency) {
        std::printf("%s %.2f\n", what, *latency);
        ++tally.measured;
    } else {
        std::printf("lost %s\n", what);
        ++tally.lost;
        keys.tap(XK_Return);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SCREEN_FILE SOUND_FILE PRESSES\n", argv[0]);
        return 2;
    }
    qv::bench::XvfbFramebuffer screen;
    if (!qv::bench::mapXvfbFramebuffer(argv[1], screen)) {
        std::fprintf(stderr, "key_latency_timer: %s is no Xvfb framebuffer file\n", argv[1]);
        return 2;
    }
    SoundFile sound(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    int unused = 0;
    if (!sound.isOpen() || display == nullptr || !XTestQueryExtension(display, &unused, &unused, &unused, &unused)) {
        std::fprintf(stderr, "key_latency_timer: needs %s and an X server with XTest\n", argv[2]);
        return 2;
    }
    const int presses = std::atoi(argv[3]);
    KeyPresser keys(display);
    std::mt19937 random(std::random_device{}());
    // Any moment within a frame, and more: the presses fall on every phase of the game's cadence.
    std::uniform_int_distribution<int> pauseMs(150, 400);

    Tally screenTally;
    for (int press = 0; screenTally.measured < presses && screenTally.lost <= presses; ++press) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random)));
        const std::optional<size_t> before = shipLeft(screen);
        const auto moved = [&] { return shipLeft(screen) != before ? std::optional<double>(0) : std::nullopt; };
        report("screen", timePress(keys, press % 2 == 0 ? XK_Right : XK_Left, moved), screenTally, keys);
    }

    Tally soundTally;
    while (soundTally.measured < presses && soundTally.lost <= presses) {
        // The last shot has left the screen and its sound has ended: only one flies at a time.
        std::this_thread::sleep_for(std::chrono::milliseconds(700 + pauseMs(random)));
        while (sound.heardSomething()) std::this_thread::sleep_for(100ms);
        report("sound", timePress(keys, XK_space, [&] { return sound.heardSomething(); }), soundTally, keys);
    }
    XCloseDisplay(display);
    return screenTally.lost > screenTally.measured || soundTally.lost > soundTally.measured ? 1 : 0;
}
