#pragma once
#include <vector>

namespace qv {

// The room the theme plays in, as effects on a send: each takes a mono signal and returns a
// stereo pair of the same length, its tail cut at the end.
struct StereoSignal {
    std::vector<double> left;
    std::vector<double> right;
};

// A ping-pong echo: repeats every delaySamples, alternately left and right, each repeat
// feedback times as loud and a little darker than the one before.
StereoSignal pingPongEcho(const std::vector<double>& send, int delaySamples, double feedback);

// A small hall: four damped feedback combs into two allpasses per side, the right side's delays a
// little longer so the two decorrelate. It rings for about a second.
StereoSignal smallHall(const std::vector<double>& send);

}  // namespace qv
