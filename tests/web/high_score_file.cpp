// The Linux build's high-score file, through the game's own code, for the web tests to hold the
// page's hiscr.dat against:
//   high_score_file read FOLDER          prints the score FOLDER/hiscr.dat holds and what reading it
//                                        did: "kept 2400", "reset 1", ...
//   high_score_file write FOLDER SCORE   writes the file the game keeps for SCORE into FOLDER
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/high_score.h"
#include "platform/files.h"

namespace {

const char* nameOf(qv::HighScoreOutcome outcome) {
    switch (outcome) {
        case qv::HighScoreOutcome::kept: return "kept";
        case qv::HighScoreOutcome::created: return "created";
        case qv::HighScoreOutcome::reset: return "reset";
        case qv::HighScoreOutcome::leftAlone: return "left-alone";
    }
    return "?";
}

bool parseScore(const char* text, uint32_t& score) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    score = static_cast<uint32_t>(value);
    return *text != '\0' && *end == '\0' && value <= UINT32_MAX;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    uint32_t score = 0;
    if (!((mode == "read" && argc == 3) || (mode == "write" && argc == 4 && parseScore(argv[3], score)))) {
        std::fprintf(stderr, "usage: high_score_file read FOLDER | write FOLDER SCORE\n");
        return 2;
    }
    qv::Folder folder;
    std::string reason;
    bool done = qv::Folder::open(argv[2], folder, reason);
    if (done && mode == "read") {
        qv::HighScoreRead read;
        done = qv::readHighScoreFile(folder, read, reason);
        if (done) std::printf("%s %u\n", nameOf(read.outcome), read.score);
    } else if (done) {
        done = qv::writeHighScoreFile(folder, score, reason);
    }
    if (!done) std::fprintf(stderr, "high_score_file: %s: %s\n", argv[2], reason.c_str());
    return done ? 0 : 1;
}
