#pragma once
#include "tools/asset_builder/score.h"
#include "tools/asset_builder/wav_writer.h"

namespace qv {

// The score as the game's looping stereo theme, scaled to a set loudness. The clip opens with the
// tune's first themeLeadInBars bars played from silence; its loop then runs from the next downbeat
// to the end of the clip: the rest of the tune, then those first bars again, now over the tails of
// the last notes, echoes and hall. Played on and on it sounds exactly like the tune repeated
// without end: no gap, no fade, no click where it wraps.
SoundClip renderTheme(const Score& score);

// How many bars the clip opens with before its loop starts: long enough for every tail to die.
inline constexpr int themeLeadInBars = 2;

}  // namespace qv
