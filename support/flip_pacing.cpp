/*
 * Times successive back-buffer presents and reduces the gaps between them to a rate, a spread, a
 * median and a maximum.
 */
#include "support/flip_pacing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/devices.h"
#include "platform/monotonic_clock.h"

namespace qv::test {

bool FlipPacing::metGoal() const { return std::abs(rateHz - 60) / 60 <= 0.005 && periodSdMs <= 1; }

FlipPacing measureFlipPacing(int warmUp, int flips, const std::function<void(uint32_t frame)>& drawFrame) {
    std::vector<int64_t> shown;
    // Measuring n periods takes n + 1 timestamps: with warmUp 10 and flips 3, frames 10 to 13 are
    // stamped. flips must be at least 1, since the mean divides by it.
    for (int frame = 0; frame <= warmUp + flips; ++frame) {
        drawFrame(static_cast<uint32_t>(frame));
        presentBackBuffer();
        if (frame >= warmUp) shown.push_back(monotonicNanoseconds());
    }
    std::vector<double> periods;
    double sum = 0;
    double squares = 0;
    for (int i = 1; i <= flips; ++i) {
        periods.push_back(static_cast<double>(shown[i] - shown[i - 1]) / 1e6);
        sum += periods.back();
        squares += periods.back() * periods.back();
    }
    const double mean = sum / flips;
    std::sort(periods.begin(), periods.end());
    // The clamp to 0 keeps a rounding error from handing sqrt a tiny negative number when the
    // periods are nearly equal.
    return {1000 / mean, std::sqrt(std::max(0.0, squares / flips - mean * mean)), periods[flips / 2], periods.back()};
}

}  // namespace qv::test
