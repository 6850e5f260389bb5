#pragma once
#include <cstdint>

namespace qv {

// The six sound segments, in load order.
enum class Segment : uint8_t { theme, gong, explosion1, explosion2, shot1, shot2 };
inline constexpr int segmentCount = 6;

// Handles by role, as the game names them.
inline constexpr Segment themeSegment = Segment::theme;
inline constexpr Segment gongSegment = Segment::gong;
inline constexpr Segment explosion1Segment = Segment::explosion1;
inline constexpr Segment explosion2Segment = Segment::explosion2;
inline constexpr Segment shot1Segment = Segment::shot1;
inline constexpr Segment shot2Segment = Segment::shot2;

// The segment's file name in the current directory, e.g. "theme.sgt".
const char* segmentFileName(Segment segment);

enum class CueKind : uint8_t { playMusic, playEffect, stopAllSound, stopMusic };

// One sound command as the game gives it; segment is unused for stopAllSound.
struct SoundCue {
    CueKind kind;
    Segment segment;
};

// The segment becomes the one primary voice, replacing whatever primary played.
void playMusic(Segment segment);
// The segment plays as a further voice over everything else; any number may overlap.
void playEffect(Segment segment);
// Every voice stops at once.
void stopAllSound();
// Every playing instance of the segment, primary or effect, stops at once.
void stopMusic(Segment segment);

}  // namespace qv
