// Packs the game's sound files without loss for the web page (platform/audio/packed_sound.h), and
// checks that each unpacks to the very bytes it was packed from:
//   quorvalen_pack_sounds IN_DIR OUT_DIR NAME...   writes OUT_DIR/NAME.packed for each IN_DIR/NAME
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/packed_sound.h"

namespace {

// Replaces what bytes held. An empty file counts as read, with no bytes; is_open tells it from one
// that could not be opened.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && in.is_open();
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out errors in writing data that was still buffered.
    return static_cast<bool>(out.flush());
}

}  // namespace

// Stops at the first sound that fails, with exit code 1; packed files already written for earlier
// names stay. Wrong usage gives 2.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: quorvalen_pack_sounds IN_DIR OUT_DIR NAME...\n");
        return 2;
    }
    // Names start at argv[3], after the program and the two folders, hence the least argc of 4.
    for (int i = 3; i < argc; ++i) {
        const std::string source = std::string(argv[1]) + "/" + argv[i];
        const std::string target = std::string(argv[2]) + "/" + argv[i] + ".packed";
        std::vector<uint8_t> file;
        std::vector<uint8_t> back;
        std::string reason;
        if (!readFile(source, file)) {
            std::fprintf(stderr, "quorvalen_pack_sounds: %s: cannot be read\n", source.c_str());
            return 1;
        }
        const std::vector<uint8_t> packed = qv::packSound(file);
        // The check runs before writeFile, so a sound that does not come back byte for byte leaves
        // its target untouched. unpackSound must succeed before back is compared.
        if (!qv::unpackSound(packed, back, reason) || back != file) {
            std::fprintf(stderr, "quorvalen_pack_sounds: %s: does not unpack to itself\n", source.c_str());
            return 1;
        }
        if (!writeFile(target, packed)) {
            std::fprintf(stderr, "quorvalen_pack_sounds: %s: cannot be written\n", target.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes packed in %zu\n", argv[i], file.size(), packed.size());
    }
    return 0;
}
