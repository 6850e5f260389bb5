#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/sound_conversion.h"
#include "platform/sound_data.h"

namespace qv {

// The largest sound file the game reads, refused before a byte is read: far beyond any real
// segment, and it keeps memory in bounds.
inline constexpr uint64_t maximumSoundFileBytes = uint64_t{64} << 20;

// Reads a RIFF WAV held in memory: PCM 8- or 16-bit or 32-bit float, any common rate and channel
// count, with an optional 'smpl' loop. On failure reason says what is wrong ("no 'data' chunk");
// never reads outside the bytes given.
[[nodiscard]] bool readWav(std::span<const uint8_t> bytes, SoundData& sound, std::string& reason);

// Reads a WAV file. Only a regular file of at most maximumSoundFileBytes is read; anything else is refused
// without blocking, with reason saying what it is ("is a named pipe, not a regular file").
[[nodiscard]] bool loadWavFile(const std::string& path, SoundData& sound, std::string& reason);

}  // namespace qv
