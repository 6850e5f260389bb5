#pragma once
#include <string>
#include <vector>

namespace qv {

// A tune written as text, one bar a pattern of 16 steps (sixteenth notes):
//
//   # comment
//   tempo 132                          beats a minute
//   pattern riff A4 - C5 . ...         16 tokens: a note, '-' holds the note before, '.' is silence
//   pattern chords A3+C4+E4 - - ...    notes joined by '+' sound together as a chord
//   pattern beat k . h . s ...         drum tokens: k kick, s snare, h hat, o open hat, c crash
//   track lead riff riff*3 ...         an instrument and its bars, NAME*N repeats a pattern
//
// Every track has the same number of bars.
struct Score {
    static constexpr int stepsPerBar = 16;

    struct Track {
        std::string instrument;
        std::vector<std::string> steps;  // every token of every bar, in order
    };

    double tempo = 120;
    std::vector<Track> tracks;

    int steps() const { return tracks.empty() ? 0 : static_cast<int>(tracks.front().steps.size()); }
};

// Throws AssetError naming the file and line on any fault.
Score parseScore(const std::string& text, const std::string& fileName);

// A note token such as "C4", "F#5" or "Bb3" as a MIDI note number; -1 when it is not a note.
int parseNote(const std::string& token);

// The MIDI note numbers of a note or chord token such as "A3+C4+E4"; empty when any part is not
// a note.
std::vector<int> parseChord(const std::string& token);

}  // namespace qv
