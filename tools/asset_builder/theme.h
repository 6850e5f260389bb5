#pragma once
#include "tools/asset_builder/score.h"
#include "tools/asset_builder/wav_writer.h"

namespace qv {

// The score as the game's looping stereo theme. The clip opens with the first bars of the tune
// played from silence; the loop then runs from the next downbeat to the end of the clip, which
// holds the whole tune once more with the tails of its last notes, echoes and hall carried over
// into its first bars. Played on and on it sounds exactly like the tune repeated without end: no
// gap, no fade, no click where it wraps. Scaled to a set loudness.
SoundClip renderTheme(const Score& score);

// How many bars the clip opens with before its loop starts: long enough for every tail to die.
inline constexpr int themeLeadInBars = 2;

}  // namespace qv
