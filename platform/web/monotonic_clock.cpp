#include "platform/monotonic_clock.h"

#include <emscripten.h>

namespace qv {

namespace {
constexpr int64_t nanosecondsPerMillisecond = 1'000'000;
}

// The page's own clock (performance.now): milliseconds since the page opened, with a fraction.
int64_t monotonicNanoseconds() { return static_cast<int64_t>(emscripten_get_now() * nanosecondsPerMillisecond); }

void sleepUntilNanoseconds(int64_t deadline) {
    // The page has one thread, which the browser needs to draw, run timers and deliver keys and
    // sound: a sleep hands it back (the game's stack is set aside and picked up again from a timer),
    // where a waiting call would spin and hang the page. A timer may fire late, and an absolute
    // deadline keeps that from adding up over frames; should one fire early, the loop sleeps again.
    for (int64_t now = monotonicNanoseconds(); now < deadline; now = monotonicNanoseconds())
        emscripten_sleep(
            static_cast<unsigned>((deadline - now + nanosecondsPerMillisecond - 1) / nanosecondsPerMillisecond));
}

uint32_t monotonicMilliseconds() { return static_cast<uint32_t>(monotonicNanoseconds() / nanosecondsPerMillisecond); }

}  // namespace qv
