#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/packed_sound.h"
#include "platform/audio/wav_reader.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/sound.h"

namespace qv {

namespace {

[[nodiscard]] bool writeNew(const std::string& name, const std::vector<uint8_t>& bytes, std::string& reason) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t now = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (now < 0) break;
        done += static_cast<size_t>(now);
    }
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (done < bytes.size()) return fail(reason, "cannot be written as " + name + ": " + std::strerror(error));
    return true;
}

// Makes name from name.packed, if there is one, and lets the packed bytes go.
[[nodiscard]] bool unpackFile(const std::string& name, std::string& reason) {
    const std::string packedName = name + ".packed";
    if (nameIsFree(Folder(), packedName)) return true;
    std::vector<uint8_t> packed;
    std::vector<uint8_t> file;
    if (!readWholeFile(Folder(), packedName, 2 * maximumSoundFileBytes, packed, reason) ||
        !unpackSound(packed, file, reason) || !writeNew(name, file, reason))
        return fail(reason, packedName + ": " + reason);
    ::unlink(packedName.c_str());
    return true;
}

}  // namespace

}  // namespace qv

// The game's sounds but the theme, which the page makes itself (platform/web/game_start.js), reach
// the page packed (platform/audio/packed_sound.h). The page's script calls this in the game's folder
// before the game starts: each NAME.packed there becomes NAME again, byte for byte, and the game
// reads it as on any other system. Returns nothing, or the line that says which file would not
// unpack and why.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quorvalenUnpackSounds() {
    static std::string fault;
    for (int index = 0; index < qv::segmentCount; ++index) {
        if (!qv::unpackFile(qv::segmentFileName(static_cast<qv::Segment>(index)), fault)) return fault.c_str();
    }
    return nullptr;
}
