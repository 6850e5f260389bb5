#pragma once
#include <vector>

namespace qv {

// The room the theme plays in, as effects on a send: each takes a mono signal and adds what it
// makes of it to a stereo signal of as many frames (interleaved left/right), its tail cut at the
// end.

// A ping-pong echo: repeats every delaySamples, alternately left and right, each repeat
// feedback times as loud and a little darker than the one before.
void addPingPongEcho(const std::vector<double>& send, int delaySamples, double feedback, std::vector<double>& stereo);

// A small hall: four damped feedback combs into two allpasses per side, the right side's delays a
// little longer so the two decorrelate. It rings for about a second.
void addSmallHall(const std::vector<double>& send, std::vector<double>& stereo);

}  // namespace qv
