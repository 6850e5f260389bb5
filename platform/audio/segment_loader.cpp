#include "platform/audio/segment_loader.h"

namespace qv {

bool loadSegments(const std::string& directory, SegmentSounds& sounds, std::string& file,
                  std::string& reason) {
    for (int index = 0; index < segmentCount; ++index) {
        const std::string name = segmentFileName(static_cast<Segment>(index));
        if (!loadWavFile(directory.empty() ? name : directory + "/" + name, sounds[index], reason)) {
            file = name;
            return false;
        }
    }
    return true;
}

}  // namespace qv
