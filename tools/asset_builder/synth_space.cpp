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
        if (++at_ == samples_.size()) at_ = 0;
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

// Adds one side of the hall to the channel of stereo that starts at first.
void addHallSide(const std::vector<double>& send, int spread, std::vector<double>& stereo, size_t first) {
    std::array<DampedComb, 4> combs{DampedComb(1116 + spread), DampedComb(1277 + spread), DampedComb(1422 + spread),
                                    DampedComb(1557 + spread)};
    std::array<Allpass, 2> allpasses{Allpass(556 + spread), Allpass(341 + spread)};
    for (size_t i = 0; i < send.size(); ++i) {
        double sum = 0;
        for (DampedComb& comb : combs) sum += comb.step(send[i]);
        for (Allpass& allpass : allpasses) sum = allpass.step(sum);
        stereo[2 * i + first] += sum / combs.size();
    }
}

}  // namespace

void addPingPongEcho(const std::vector<double>& send, int delaySamples, double feedback, std::vector<double>& stereo) {
    DelayLine toLeft(delaySamples);
    DelayLine toRight(delaySamples);
    double darkened = 0;
    for (size_t i = 0; i < send.size(); ++i) {
        const double outLeft = toLeft.front();
        const double outRight = toRight.front();
        // What comes out on the right goes back round to the left, a little duller each time.
        darkened += 0.5 * (outRight - darkened);
        toLeft.push(send[i] + feedback * darkened);
        toRight.push(feedback * outLeft);
        stereo[2 * i] += outLeft;
        stereo[2 * i + 1] += outRight;
    }
}

void addSmallHall(const std::vector<double>& send, std::vector<double>& stereo) {
    addHallSide(send, 0, stereo, 0);
    addHallSide(send, 23, stereo, 1);
}

}  // namespace qv
