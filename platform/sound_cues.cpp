/*
 * Wraps each sound call in a SoundCue and hands it to the backend, which does the playing. File
 * names come from a table indexed by the enum's value, so it must keep Segment's order.
 */
#include "platform/backend.h"
#include "platform/sound.h"

namespace qv {

const char* segmentFileName(Segment segment) {
    static const char* const names[segmentCount] = {"theme.sgt",      "gong.sgt",  "explosion1.sgt",
                                                    "explosion2.sgt", "shot1.sgt", "shot2.sgt"};
    return names[static_cast<int>(segment)];
}

void playMusic(Segment segment) { backend().cue({CueKind::playMusic, segment}); }
void playEffect(Segment segment) { backend().cue({CueKind::playEffect, segment}); }
void stopAllSound() { backend().cue({CueKind::stopAllSound, Segment::theme}); }
void stopMusic(Segment segment) { backend().cue({CueKind::stopMusic, segment}); }

}  // namespace qv
