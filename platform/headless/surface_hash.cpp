#include <cstring>

#include "platform/headless/headless_world.h"

namespace qv {

namespace {

constexpr uint64_t prime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t prime3 = 0x165667B19E3779F9ull;
constexpr uint64_t fnvBasis = 14695981039346656037ull;
constexpr uint64_t fnvPrime = 1099511628211ull;
constexpr size_t laneCount = 4;
constexpr size_t blockBytes = laneCount * sizeof(uint64_t);

uint64_t rotateLeft(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

uint64_t mixWord(uint64_t lane, uint64_t word) { return rotateLeft(lane + word * prime2, 31) * prime1; }

uint64_t load64(const unsigned char* bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

uint64_t hashSurface(const Surface& surface) {
    // Whole frames are hashed by the thousand in replays, so each row is taken 32 bytes at a time
    // in four independent lanes whose multiplications overlap; what is left of a row goes a pixel
    // at a time into a fifth, FNV-1a. Padding behind each row is left out.
    uint64_t lanes[laneCount] = {prime1, prime2, prime3, prime1 ^ prime3};
    uint64_t rest = fnvBasis;
    const auto rowBytes = static_cast<size_t>(surface.width()) * sizeof(uint16_t);
    const auto* row = reinterpret_cast<const unsigned char*>(surface.pixels());
    for (int y = 0; y < surface.height(); ++y, row += surface.pitch()) {
        size_t at = 0;
        for (; at + blockBytes <= rowBytes; at += blockBytes)
            for (size_t lane = 0; lane < laneCount; ++lane)
                lanes[lane] = mixWord(lanes[lane], load64(row + at + lane * sizeof(uint64_t)));
        for (; at < rowBytes; at += sizeof(uint16_t)) {
            uint16_t pixel = 0;
            std::memcpy(&pixel, row + at, sizeof pixel);
            rest = (rest ^ pixel) * fnvPrime;
        }
    }
    uint64_t hash = rotateLeft(lanes[0], 1) + rotateLeft(lanes[1], 7) + rotateLeft(lanes[2], 12) +
                    rotateLeft(lanes[3], 18) + rest * prime1;
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    return hash ^ (hash >> 32);
}

}  // namespace qv
