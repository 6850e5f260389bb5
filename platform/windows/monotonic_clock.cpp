#include <handleapi.h>
#include <profileapi.h>
#include <synchapi.h>
#include <windef.h>
#include <winbase.h>
#include <timeapi.h>

#include "platform/monotonic_clock.h"

namespace qv {

namespace {

constexpr int64_t nanosecondsPerSecond = 1'000'000'000;
// A timer that wakes within a fraction of a millisecond (Windows 10 1803 and later); MinGW's
// headers do not name it yet.
constexpr DWORD createHighResolutionTimer = 0x00000002;

int64_t counterFrequency() {
    static const int64_t frequency = [] {
        LARGE_INTEGER perSecond;
        QueryPerformanceFrequency(&perSecond);
        return perSecond.QuadPart;
    }();
    return frequency;
}

// The timer every sleep waits on, made at the first. Where the system has no high-resolution
// timer, an ordinary one, with the system's timer ticking every millisecond while the game runs:
// at its usual 15.6 ms no frame could keep a 60 Hz cadence.
HANDLE sleepTimer() {
    static const HANDLE timer = [] {
        if (const HANDLE precise =
                CreateWaitableTimerExW(nullptr, nullptr, createHighResolutionTimer, TIMER_ALL_ACCESS))
            return precise;
        timeBeginPeriod(1);
        return CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }();
    return timer;
}

}  // namespace

int64_t monotonicNanoseconds() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const int64_t frequency = counterFrequency();
    // In two parts, so the product cannot overflow.
    return now.QuadPart / frequency * nanosecondsPerSecond +
           now.QuadPart % frequency * nanosecondsPerSecond / frequency;
}

void sleepUntilNanoseconds(int64_t deadline) {
    // Waits again when woken a little early: the timer and the performance counter are two clocks.
    for (int64_t now = monotonicNanoseconds(); now < deadline; now = monotonicNanoseconds()) {
        LARGE_INTEGER due;
        due.QuadPart = -((deadline - now + 99) / 100);  // relative, in steps of 100 ns
        const HANDLE timer = sleepTimer();
        if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(timer, INFINITE);
        } else {
            Sleep(static_cast<DWORD>((deadline - now + 999'999) / 1'000'000));
        }
    }
}

uint32_t monotonicMilliseconds() { return static_cast<uint32_t>(monotonicNanoseconds() / 1'000'000); }

}  // namespace qv
