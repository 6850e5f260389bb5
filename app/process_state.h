#pragma once

namespace qv {

// Puts the game's process-wide state back as it is when the program starts: the game state, the
// random generator at the start of its sequence, an empty registry (destroyed as at shutdown),
// the headings the swarm and the squad share, the time images animate at, what the high score's
// load learnt about its file, and the keyboard snapshot (every key up). Tests and benchmarks
// start every game from here. What is not game state stays with whoever set it up: the image
// archive in use, the installed backend and the devices started on it.
void resetProcessState();

}  // namespace qv
