#include "platform/monotonic_clock.h"

#include <cerrno>
#include <ctime>

namespace qv {

namespace {
constexpr int64_t nanosecondsPerSecond = 1'000'000'000;
}

int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * nanosecondsPerSecond + now.tv_nsec;
}

void sleepUntilNanoseconds(int64_t deadline) {
    // An absolute deadline: however late the thread wakes, the error does not add up over frames.
    const timespec until{static_cast<time_t>(deadline / nanosecondsPerSecond),
                         static_cast<long>(deadline % nanosecondsPerSecond)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

uint32_t monotonicMilliseconds() { return static_cast<uint32_t>(monotonicNanoseconds() / 1'000'000); }

}  // namespace qv
