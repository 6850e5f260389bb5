#pragma once
#include <string>
#include <vector>

namespace qv {

// The theme's voices. A melodic note is held for gateSeconds and then released; every note starts
// and ends at silence. Throws std::invalid_argument for an instrument we do not have.
std::vector<double> renderNote(const std::string& instrument, int midiNote, double gateSeconds);

// One drum hit: 'k' kick, 's' snare, 'h' closed hat, 'o' open hat, 'c' crash.
std::vector<double> renderDrum(char drum);

}  // namespace qv
