#pragma once

namespace qv {

// Puts the game's process-wide state back as it is when the program starts: the game state, the
// random generator at the start of its sequence, an empty registry (destroyed as at shutdown),
// the headings the swarm and the squad share, and the time images animate at. Tests and
// benchmarks start every game from here.
void resetProcessState();

}  // namespace qv
