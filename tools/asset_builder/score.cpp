/*
 * Reads a tune's text line by line into a Score, and turns note tokens into MIDI numbers. Patterns
 * are kept by name, and a track line copies their tokens out bar by bar, so a pattern has to stand
 * above the tracks that use it. A track is kept only after its tokens suit its instrument and its
 * length matches the first track's. Tokens stay text in the Score: parseChord serves the parser
 * only as a test, and the renderer calls it again for the numbers.
 */
#include "tools/asset_builder/score.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "tools/asset_builder/asset_error.h"

namespace qv {

// F#5 is 5 for F, plus 1 for the sharp, plus (5 + 1) * 12, which makes 78. Flats may cross the
// octave, so Cb4 is 59, the same as B3. The lowest note, Cb0, is 11, so -1 is free to mean
// failure.
int parseNote(const std::string& token) {
    static const std::map<char, int> semitones{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (token.size() < 2 || token.size() > 3 || !semitones.count(token[0])) return -1;
    int note = semitones.at(token[0]);
    size_t octaveAt = 1;
    if (token[1] == '#' || token[1] == 'b') {
        note += token[1] == '#' ? 1 : -1;
        octaveAt = 2;
    }
    // The size test comes first so that a bare "C#" stops here before token[2] is read as a digit.
    if (octaveAt + 1 != token.size() || token[octaveAt] < '0' || token[octaveAt] > '8') return -1;
    return (token[octaveAt] - '0' + 1) * 12 + note;
}

std::vector<int> parseChord(const std::string& token) {
    std::vector<int> notes;
    std::istringstream parts(token);
    for (std::string part; std::getline(parts, part, '+');) {
        const int note = parseNote(part);
        if (note < 0) return {};
        notes.push_back(note);
    }
    // getline gives no empty last part, so "C4+" would pass as plain C4 without this test. A
    // leading or doubled '+' does give an empty part, which parseNote refuses.
    if (token.empty() || token.back() == '+') return {};
    return notes;
}

namespace {

class ScoreParser {
public:
    explicit ScoreParser(const std::string& fileName) : fileName_(fileName) {}

    Score parse(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            ++lineNumber_;
            // A '#' counts only in the first column; a line of nothing but blanks is skipped by
            // the keyword read below.
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string keyword;
            if (!(words >> keyword)) continue;
            if (keyword == "tempo") {
                if (!(words >> score_.tempo) || score_.tempo < 30 || score_.tempo > 300)
                    fail("tempo must be 30 to 300");
            } else if (keyword == "pattern") {
                addPattern(words);
            } else if (keyword == "track") {
                addTrack(words);
            } else {
                fail("unknown line: " + line);
            }
        }
        if (score_.tracks.empty()) fail("no track");
        return score_;
    }

private:
    // Tokens are not checked here because the same text can be right for drums and wrong for a
    // melody; addTrack checks them once the instrument is known.
    void addPattern(std::istringstream& words) {
        std::string name;
        words >> name;
        std::vector<std::string> tokens;
        for (std::string token; words >> token;) tokens.push_back(token);
        if (tokens.size() != Score::stepsPerBar)
            fail("pattern " + name + " has " + std::to_string(tokens.size()) + " steps, not 16");
        patterns_[name] = tokens;
    }

    void addTrack(std::istringstream& words) {
        Score::Track track;
        words >> track.instrument;
        for (std::string bar; words >> bar;) {
            int repeats = 1;
            // "riff*3" becomes the name "riff" and the count 3. atoi gives 0 when no number
            // follows the star, which the test for repeats below 1 then reports.
            if (const size_t star = bar.find('*'); star != std::string::npos) {
                repeats = std::atoi(bar.c_str() + star + 1);
                bar.resize(star);
            }
            const auto pattern = patterns_.find(bar);
            if (pattern == patterns_.end()) fail("no pattern named " + bar);
            if (repeats < 1) fail("a repeat count is a whole number from 1");
            for (int i = 0; i < repeats; ++i)
                track.steps.insert(track.steps.end(), pattern->second.begin(), pattern->second.end());
        }
        for (const std::string& token : track.steps) checkToken(track.instrument, token);
        // The first track has nothing to match and sets the length for the rest.
        if (!score_.tracks.empty() && score_.steps() != static_cast<int>(track.steps.size()))
            fail("track " + track.instrument + " is not as long as the first track");
        score_.tracks.push_back(track);
    }

    void checkToken(const std::string& instrument, const std::string& token) {
        if (token == ".") return;
        // A drum hit cannot be held, so '-' is refused on a drum track.
        if (instrument == "drums") {
            if (token.size() != 1 || std::string("kshoc").find(token[0]) == std::string::npos)
                fail("unknown drum " + token);
        } else if (token != "-" && parseChord(token).empty()) {
            fail("not a note: " + token);
        }
    }

    // Callers carry on as if their check had passed, so this must never return: addTrack uses the
    // pattern iterator straight after testing it.
    [[noreturn]] void fail(const std::string& message) { throw AssetError(fileName_, lineNumber_, message); }

    std::string fileName_;
    int lineNumber_ = 0;
    std::map<std::string, std::vector<std::string>> patterns_;
    Score score_;
};

}  // namespace

Score parseScore(const std::string& text, const std::string& fileName) { return ScoreParser(fileName).parse(text); }

}  // namespace qv
