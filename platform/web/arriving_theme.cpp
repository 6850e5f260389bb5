#include <emscripten.h>

#include <string>
#include <utility>

#include "platform/arriving_sounds.h"
#include "platform/audio/wav_reader.h"
#include "platform/devices.h"

namespace qv {

// The page makes the theme in a worker of its own while the game loads (platform/web/game_start.js
// tells how); it says whether the theme was still being made when the game started.
bool soundStillArriving(Segment segment) {
    return segment == themeSegment && EM_ASM_INT({ return Module['themeStillArriving'] ? 1 : 0; }) != 0;
}

}  // namespace qv

// The page calls this once it has written the theme the game started without into the game's
// folder, while the game sleeps (it first does so with its devices running). The theme is read as
// every sound file is, and its voice plays on from where it would be. Returns nothing, or the line
// that says why the file would not read.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quorvalenThemeArrived() {
    static std::string fault;
    const std::string name = qv::segmentFileName(qv::themeSegment);
    qv::SoundData theme;
    if (!qv::loadWavFile(name, theme, fault)) {
        fault = name + ": " + fault;
        return fault.c_str();
    }
    qv::soundArrived(qv::themeSegment, std::move(theme));
    return nullptr;
}
