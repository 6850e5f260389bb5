#pragma once
#include "tools/asset_builder/wav_writer.h"

namespace qv {

// The five effects, synthesised from scratch. Each starts and ends at silence.
SoundClip gongSound();  // the intro card's gong, about 2.6 s
SoundClip bigExplosion();  // the player's death, about 1.8 s
SoundClip smallExplosion();  // an enemy's death, about 0.5 s
SoundClip playerShotZap();  // the player's shot, a bright falling zap
SoundClip enemyShotZap();  // an enemy bullet, lower and warbling

}  // namespace qv
