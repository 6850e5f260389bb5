#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv {

// A sound file packed without loss for the web page, where every byte is downloaded: the samples
// of a WAV's 16-bit PCM data chunk (mono or stereo) are predicted from the ones before and the
// small differences stored in few bits, which the page's gzip cannot do; every other byte of the
// file is kept as it is. Unpacking gives back the very bytes that were packed. A file that is no
// such WAV is kept whole.
//
// The packed form, little-endian: "QVSP", the file's size, the length of the part before the
// samples, the samples' length in bytes, the channel count (0 when nothing is coded), those two
// kept parts, then the coded samples as a bit stream, in blocks of packedBlockFrames frames.
inline constexpr uint32_t packedBlockFrames = 4096;
// The largest file unpacked: the game reads no sound file larger.
inline constexpr uint32_t packedSoundLimit = 64u << 20;

std::vector<uint8_t> packSound(std::span<const uint8_t> file);

// Gives back the file that was packed. Never reads outside the bytes given; on a damaged or
// foreign pack, reason says so.
[[nodiscard]] bool unpackSound(std::span<const uint8_t> packed, std::vector<uint8_t>& file, std::string& reason);

}  // namespace qv
