/*
 * Turns sound cues into short words that can be compared or printed.
 */
#include "support/cue_words.h"

namespace qv::test {

std::string cueWord(const SoundCue& cue) {
    // Indexed by the value of CueKind, so the order must match the enum's.
    static const char* const kinds[] = {"music", "effect", "stop all", "stop"};
    std::string word = kinds[static_cast<int>(cue.kind)];
    if (cue.kind != CueKind::stopAllSound) {
        const std::string file = segmentFileName(cue.segment);
        // Appends the name up to its first dot; without a dot, find returns npos and the whole
        // name goes in.
        word.append(" ").append(file, 0, file.find('.'));
    }
    return word;
}

std::vector<std::string> cueWords(const HeadlessWorld& world) {
    std::vector<std::string> words;
    for (const HeadlessWorld::CueRecord& record : world.cueLog()) words.push_back(cueWord(record.cue));
    return words;
}

std::string describe(const std::vector<SoundCue>& cues) {
    std::string line;
    for (const SoundCue& cue : cues) line.append(line.empty() ? "" : ", ").append(cueWord(cue));
    return line;
}

}  // namespace qv::test
