/*
 * Fills the sounds in segment order and stops at the first failure, so the entries before the
 * failing one are already loaded when it returns false.
 */
#include "platform/audio/segment_loader.h"

#include "platform/arriving_sounds.h"

namespace qv {

bool loadSegments(const std::string& directory, SegmentSounds& sounds, std::string& file, std::string& reason) {
    for (int index = 0; index < segmentCount; ++index) {
        const auto segment = static_cast<Segment>(index);
        if (soundStillArriving(segment)) {
            // Assigning a fresh SoundData drops whatever the entry held before.
            sounds[index] = SoundData();
            sounds[index].arriving = true;
            continue;
        }
        const std::string name = segmentFileName(segment);
        if (!loadWavFile(directory.empty() ? name : directory + "/" + name, sounds[index], reason)) {
            file = name;
            return false;
        }
    }
    return true;
}

}  // namespace qv
