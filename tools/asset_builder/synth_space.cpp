#include "tools/asset_builder/synth_space.h"

#include <array>
#include <cstddef>

namespace qv {

namespace {

// A delay line of fixed length, read before it is written.
class DelayLine {
public:
    explicit DelayLine(int length) : samples_(static_cast<size_t>(length)) {}
    double front() const { return samples_[at_]; }
    void push(double value) {
        samples_[at_] = value;
        at_ = (at_ + 1) % samples_.size();
    }

private:
    std::vector<double> samples_;
    size_t at_ = 0;
};

// A feedback comb with a one-pole low-pass in its loop: high frequencies die sooner, as in a room.
class DampedComb {
public:
    explicit DampedComb(int length) : line_(length) {}
    double step(double input) {
        const double out = line_.front();
        damped_ = out * (1 - damping) + damped_ * damping;
        line_.push(input + damped_ * feedback);
        return out;
    }

private:
    static constexpr double feedback = 0.8;
    static constexpr double damping = 0.3;
    DelayLine line_;
    double damped_ = 0;
};

// Smears the combs' echoes into a dense tail without colouring it.
class Allpass {
public:
    explicit Allpass(int length) : line_(length) {}
    double step(double input) {
        const double delayed = line_.front();
        line_.push(input + delayed * gain);
        return delayed - input * gain;
    }

private:
    static constexpr double gain = 0.5;
    DelayLine line_;
};

std::vector<double> hallSide(const std::vector<double>& send, int spread) {
    std::array<DampedComb, 4> combs{DampedComb(1116 + spread), DampedComb(1277 + spread), DampedComb(1422 + spread),
                                    DampedComb(1557 + spread)};
    std::array<Allpass, 2> allpasses{Allpass(556 + spread), Allpass(341 + spread)};
    std::vector<double> out(send.size());
    for (size_t i = 0; i < send.size(); ++i) {
        double sum = 0;
        for (DampedComb& comb : combs) sum += comb.step(send[i]);
        for (Allpass& allpass : allpasses) sum = allpass.step(sum);
        out[i] = sum / combs.size();
    }
    return out;
}

}  // namespace

StereoSignal pingPongEcho(const std::vector<double>& send, int delaySamples, double feedback) {
    DelayLine toLeft(delaySamples);
    DelayLine toRight(delaySamples);
    double darkened = 0;
    StereoSignal out{std::vector<double>(send.size()), std::vector<double>(send.size())};
    for (size_t i = 0; i < send.size(); ++i) {
        out.left[i] = toLeft.front();
        out.right[i] = toRight.front();
        // What comes out on the right goes back round to the left, a little duller each time.
        darkened += 0.5 * (out.right[i] - darkened);
        toLeft.push(send[i] + feedback * darkened);
        toRight.push(feedback * out.left[i]);
    }
    return out;
}

StereoSignal smallHall(const std::vector<double>& send) { return {hallSide(send, 0), hallSide(send, 23)}; }

}  // namespace qv
