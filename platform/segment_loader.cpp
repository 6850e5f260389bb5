/*
 * Fills sounds in Segment order and stops at the first failure, leaving the earlier slots filled.
 */
#include "platform/segment_loader.h"

namespace qv {

bool loadSegments(const std::string& directory, std::array<SoundData, segmentCount>& sounds, std::string& reason) {
    for (int index = 0; index < segmentCount; ++index) {
        const std::string name = segmentFileName(static_cast<Segment>(index));
        std::string why;
        // An empty directory adds no slash, which would point at the root.
        if (!loadWavFile(directory.empty() ? name : directory + "/" + name, sounds[index], why)) {
            reason = "cannot load sound segment \"" + name + "\": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace qv
