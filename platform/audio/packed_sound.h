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
// The packed form. First 17 bytes, numbers little-endian:
//   0  "QVSP"
//   4  the file's size in bytes; unpacking refuses more than the game reads of a sound file
//      (maximumSoundFileBytes, platform/audio/wav_reader.h)
//   8  where the samples start in the file: the length of the part before them
//   12 the samples' length in bytes, whole frames
//   16 the channel count, 1 or 2; 0 for a file that is no such WAV, whose samples' length is 0
// then the file's other bytes as they are, those before the samples and then those after, then
// the samples coded as a bit stream, each byte's highest bit first, the last byte filled with
// zeros. The stream is a run of blocks of packedBlockFrames frames (the last one shorter); a block:
//   1 bit, stereo only: 0 codes the channels as they are, 1 as mid (left + right) >> 1 and side
//     left - right, with the side's lowest bit giving back the one the mid dropped;
//   then for each coded channel in turn:
//     3 bits: the order p of the predictor, 0 to 4;
//     5 bits: the Rice parameter k;
//     a residual for each frame: the channel's sample less its prediction from the p before it,
//     which are the fixed polynomial predictions (p = 0: 0; 1: s[t-1]; 2: 2s[t-1] - s[t-2];
//     3: 3s[t-1] - 3s[t-2] + s[t-3]; 4: 4s[t-1] - 6s[t-2] + 4s[t-3] - s[t-4]). Frames before the
//     first are silence, and those of the block before are taken in this block's coding. The
//     residual r is folded to v = 2r, or -2r - 1 when negative; with q = v >> k, q ones, a zero
//     and v's lowest k bits follow, or, where q reaches 32, 32 ones and v in 32 bits.
inline constexpr uint32_t packedBlockFrames = 4096;

std::vector<uint8_t> packSound(std::span<const uint8_t> file);

// Gives back the file that was packed. Never reads outside the bytes given; on a damaged or
// foreign pack, reason says so.
[[nodiscard]] bool unpackSound(std::span<const uint8_t> packed, std::vector<uint8_t>& file, std::string& reason);

}  // namespace qv
