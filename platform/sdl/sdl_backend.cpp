#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/error_stream.h"
#include "platform/monotonic_clock.h"
#include "platform/sdl/video_drivers.h"

namespace qv {

namespace {
// A person sees the window but not stderr: started from a desktop menu, not a terminal. Never on
// the invisible drivers, where SDL would open a box on whatever X display it finds and wait. Where
// the system has a box of its own (Windows), the line goes there as the game reports it.
bool nobodyReadsStderr(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return window != nullptr && driver != nullptr && !isInvisibleVideoDriver(driver) && !errorStreamIsWatched() &&
           !systemHasErrorBox();
}
// How long a sleep goes without a look at the window.
constexpr int64_t windowCareInterval = 10'000'000;
}  // namespace

SdlBackend::~SdlBackend() { stop(); }

bool SdlBackend::start(SegmentSounds sounds, std::string& reason) {
    // Without this SDL turns Ctrl+C and SIGTERM into a quit request, which the game ignores.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!display_.openWindow(reason) || !display_.openPresentation(reason)) return fail(reason);
    pacer_ = std::make_unique<FramePacer>(systemPacerClock(), display_.vsync());
    if (!keyboard_.open(display_.window(), reason)) return fail(reason);
    if (!AudioOutput::open(std::move(sounds), audio_, reason)) return fail(reason);
    return true;
}

bool SdlBackend::fail(std::string& reason) {
    if (nobodyReadsStderr(display_.window()))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quorvalen", ("quorvalen: " + reason).c_str(),
                                 display_.window());
    stop();
    return false;
}

void SdlBackend::stop() {
    audio_.reset();
    keyboard_.close();
    pacer_.reset();
    display_.close();
    SDL_Quit();
}

uint32_t SdlBackend::ticks() { return monotonicMilliseconds(); }

void SdlBackend::sleep(uint32_t milliseconds) {
    // The game's pauses (up to four seconds) draw nothing, so the window is looked after here too.
    const int64_t end = monotonicNanoseconds() + int64_t{milliseconds} * 1'000'000;
    for (int64_t now = monotonicNanoseconds(); now < end; now = monotonicNanoseconds()) {
        sleepUntilNanoseconds(std::min(end, now + windowCareInterval));
        takeWindowEvents();
        glass_.refresh();
    }
}

void SdlBackend::takeWindowEvents() {
    SDL_PumpEvents();
    if (display_.takeWindowEvents()) glass_.markStale();
}

void SdlBackend::present(const Surface& frame) {
    glass_.keep(frame);
    display_.render(frame);
    pacer_->waitForDeadline();
    display_.show();
    pacer_->framePresented();
}

void SdlBackend::readKeyboard(KeySnapshot& keys) {
    // A key press lasts far longer than a millisecond, so this yield never misses one.
    if (monotonicMilliseconds() == lastReadTick_) sleepUntilNanoseconds(monotonicNanoseconds() + 1'000'000);
    takeWindowEvents();
    keyboard_.read(keys);
    glass_.filterKeys(keys);
    glass_.refresh();
    lastReadTick_ = monotonicMilliseconds();
}

void SdlBackend::cue(const SoundCue& cue) {
    if (audio_) audio_->cue(cue);
}

void SdlBackend::soundArrived(Segment segment, SoundData sound) {
    if (audio_) audio_->soundArrived(segment, std::move(sound));
}

}  // namespace qv
