// Makes the fuzzers' seed corpora from the built data files: small archives cut from the built
// one, the built sounds cut short with their loops kept inside, and packed as the web page gets
// them, and high-score files as the game saves them. Every seed is at most 4 KiB, the length the
// short fuzzing pass allows.
// Usage: quorvalen_fuzz_seeds BIN_DIR OUT_DIR  (fills OUT_DIR/archive, OUT_DIR/wav,
// OUT_DIR/packed_sound, OUT_DIR/high_score)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/high_score.h"
#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/sound.h"
#include "platform/audio/little_endian.h"
#include "platform/audio/packed_sound.h"
#include "platform/audio/wav_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t largestSeed = 4096;
// Bounds the data chunk alone; the RIFF header and the sound's other chunks are added on top of
// it, so it sits well below largestSeed.
constexpr size_t soundBytesKept = 2048;

// A file that cannot be opened gives an empty result, not an error.
Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The folder must already exist, which main sees to; a seed of the same name is replaced.
void writeSeed(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using qv::le16;
using qv::le32;
// Overwrites four bytes already in the vector and never grows it, so at + 4 must not exceed its
// size. 0x1234 is stored as 34 12 00 00.
void putLe32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Archives of one small record each, and the digits together when they fit.
bool archiveSeeds(const std::string& bin, const std::filesystem::path& out) {
    const std::string path = bin + "/quorvalen.egf";
    const qv::ImageArchive archive(path);
    if (std::string reason; !archive.usable(reason)) return false;
    const Bytes file = readAll(path);
    // Builds an archive in memory: a 32-bit record count, then each record copied unchanged from
    // the built file, header and pixels together.
    const auto archiveOf = [&](const std::vector<const qv::ImageEntry*>& entries) {
        Bytes bytes(4);
        putLe32(bytes, 0, static_cast<uint32_t>(entries.size()));
        for (const qv::ImageEntry* entry : entries) {
            const auto begin = file.begin() + static_cast<std::ptrdiff_t>(entry->headerOffset);
            // Pixels take two bytes each, so one 16 by 16 frame adds 512 bytes to the header.
            // Widening frameCount first keeps the whole product in 64 bits.
            const uint64_t length =
                qv::imageHeaderSize + uint64_t{entry->frameCount} * entry->width * entry->height * 2;
            bytes.insert(bytes.end(), begin, begin + static_cast<std::ptrdiff_t>(length));
        }
        return bytes;
    };
    std::vector<const qv::ImageEntry*> digits;
    for (const qv::ImageEntry& entry : archive.entries) {
        if (const Bytes one = archiveOf({&entry}); one.size() <= largestSeed)
            writeSeed(out, "image-" + std::to_string(entry.id), one);
        // These pointers refer into archive.entries, so archive must outlive the archiveOf call
        // below.
        if (entry.id >= qv::digitImage('0') && entry.id <= qv::digitImage('9')) digits.push_back(&entry);
    }
    if (const Bytes all = archiveOf(digits); all.size() <= largestSeed) writeSeed(out, "digits", all);
    return true;
}

// The sound's chunks as they are, but its data cut to the first bytes and every loop kept inside them.
Bytes cutShort(const Bytes& wav) {
    // A first pass finds the frame count before anything is copied, because the loops are clamped
    // to it wherever their chunk stands relative to the data.
    size_t blockAlign = 1;
    size_t frames = 0;
    // A chunk is an 8-byte header and its body, padded to an even length: a body of 5 bytes moves
    // on by 14.
    for (size_t at = 12; at + 8 <= wav.size(); at += 8 + le32(&wav[at + 4]) + (le32(&wav[at + 4]) & 1)) {
        if (std::equal(wav.begin() + at, wav.begin() + at + 4, "fmt ")) blockAlign = le16(&wav[at + 8 + 12]);
        // Rounds down to whole frames, using the blockAlign read from an earlier fmt chunk. With
        // 5000 bytes of data, a blockAlign of 4 keeps 512 frames, and one of 6 keeps 341, or 2046
        // bytes.
        if (std::equal(wav.begin() + at, wav.begin() + at + 4, "data"))
            frames = std::min<size_t>(le32(&wav[at + 4]), soundBytesKept) / blockAlign;
    }
    Bytes out(wav.begin(), wav.begin() + 12);
    for (size_t at = 12; at + 8 <= wav.size(); at += 8 + le32(&wav[at + 4]) + (le32(&wav[at + 4]) & 1)) {
        const bool data = std::equal(wav.begin() + at, wav.begin() + at + 4, "data");
        const size_t size = data ? frames * blockAlign : le32(&wav[at + 4]);
        const size_t chunk = out.size();
        out.insert(out.end(), wav.begin() + static_cast<std::ptrdiff_t>(at),
                   wav.begin() + static_cast<std::ptrdiff_t>(at + 8 + size));
        // The copied header still holds the old size, which is wrong once the data is cut.
        putLe32(out, chunk + 4, static_cast<uint32_t>(size));
        // The copy above leaves out any padding, so an odd body gets its pad byte here.
        if (size & 1) out.push_back(0);
        if (!std::equal(wav.begin() + at, wav.begin() + at + 4, "smpl") || size < 36) continue;
        // Loop records are 24 bytes each and follow 36 fixed bytes; a partial record at the end is
        // left alone.
        for (size_t loop = chunk + 8 + 36; loop + 24 <= chunk + 8 + size; loop += 24) {
            // The end is the last frame played, hence frames - 1. With 512 frames kept, a loop
            // from 600 to 9000 becomes 511 to 511, and one from 100 to 9000 becomes 100 to 511.
            const uint32_t end = std::min<uint32_t>(le32(&out[loop + 12]), static_cast<uint32_t>(frames - 1));
            putLe32(out, loop + 12, end);
            putLe32(out, loop + 8, std::min(le32(&out[loop + 8]), end));
        }
    }
    // The RIFF size leaves out its own first 8 bytes, and is known only once every chunk is
    // copied.
    putLe32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

bool soundSeeds(const std::string& bin, const std::filesystem::path& out, const std::filesystem::path& packedOut) {
    for (int index = 0; index < qv::segmentCount; ++index) {
        const std::string name = qv::segmentFileName(static_cast<qv::Segment>(index));
        const Bytes seed = cutShort(readAll(bin + "/" + name));
        qv::SoundData sound;
        std::string reason;
        // Reading the cut sound back proves it still loads before it enters either corpus.
        if (!qv::readWav(seed, sound, reason)) {
            std::fprintf(stderr, "%s cut short: %s\n", name.c_str(), reason.c_str());
            return false;
        }
        writeSeed(out, name, seed);
        writeSeed(packedOut, name + ".packed", qv::packSound(seed));
    }
    return true;
}

// Files as the game saves them, among them scores whose stored bytes hold 0x0A, 0x0D and 0x1A.
bool highScoreSeeds(const std::filesystem::path& out) {
    qv::Folder folder;
    std::string reason;
    bool saved = qv::Folder::open(out.string(), folder, reason);
    for (uint32_t score : {1u, 500u, 2600u, 0x1Au, 0x0A0D1A00u, 88100u, UINT32_MAX}) {
        std::error_code failed;
        // After one failure saved stays false, and the remaining rounds do nothing.
        saved = saved && qv::writeHighScoreFile(folder, score, reason);
        // Every save goes to the same file name, so each is renamed before the next; 0x1A ends up
        // as score-26.
        if (saved)
            std::filesystem::rename(out / qv::highScoreFileName, out / ("score-" + std::to_string(score)), failed);
        saved = saved && !failed;
    }
    writeSeed(out, "empty", {});
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: quorvalen_fuzz_seeds BIN_DIR OUT_DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[2];
    for (const char* corpus : {"archive", "wav", "packed_sound", "high_score"})
        std::filesystem::create_directories(out / corpus);
    // Stops at the first step that fails; seeds already written stay in place.
    if (!archiveSeeds(argv[1], out / "archive") || !soundSeeds(argv[1], out / "wav", out / "packed_sound") ||
        !highScoreSeeds(out / "high_score")) {
        std::fprintf(stderr, "quorvalen_fuzz_seeds: cannot make the seeds from %s\n", argv[1]);
        return 1;
    }
    return 0;
}
