// Any bytes as a packed sound, which the web page unpacks before the game starts: unpacking must
// give a file or refuse with a reason, never crash, hang or read out of bounds; what it gives packs
// again into a pack of the same file. And any bytes as a sound file: packed, they unpack to
// themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/packed_sound.h"

namespace {

void unpacksTo(const std::vector<uint8_t>& packed, const std::vector<uint8_t>& wanted) {
    std::vector<uint8_t> file;
    std::string reason;
    if (!qv::unpackSound(packed, file, reason) || file != wanted) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    unpacksTo(qv::packSound(bytes), bytes);

    std::vector<uint8_t> file;
    std::string reason;
    if (!qv::unpackSound(bytes, file, reason)) {
        if (reason.empty()) __builtin_trap();
        return 0;
    }
    unpacksTo(qv::packSound(file), file);
    return 0;
}
