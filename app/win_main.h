#pragma once

namespace qv {

// The program's whole run: one game from the title to the final screen. Returns the process's
// exit status: 0 after a game, 1 after a reported start-up failure.
int WinMain();

}  // namespace qv
