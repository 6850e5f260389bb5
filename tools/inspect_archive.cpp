// Looks inside an image archive: quorvalen_inspect_archive ARCHIVE [PNG_DIR]
// lists every image (id, size, hot spot, frames, file offset of its record) and, given a folder,
// writes each frame there as image_<id>_<frame>.png. It is how to see what the game will show.
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/archive_file.h"
#include "gfx/image_archive.h"
#include "platform/png_writer.h"

namespace {

// The heading and the rows share the column widths 8, 11, 11, 6 and 12, so they line up; a longer
// value pushes its row wider and is not cut.
void list(const qv::ImageArchive& archive) {
    std::printf("%8s %11s %11s %6s %12s\n", "id", "size", "hot spot", "frames", "offset");
    for (const qv::ImageEntry& entry : archive.entries) {
        const std::string size = std::to_string(entry.width) + " x " + std::to_string(entry.height);
        const std::string hot = std::to_string(entry.hotX) + ", " + std::to_string(entry.hotY);
        std::printf("%8u %11s %11s %6u %12llu\n", entry.id, size.c_str(), hot.c_str(), entry.frameCount,
                    static_cast<unsigned long long>(entry.headerOffset));
    }
}

// Little-endian 16-bit pixels as they lie in the file.
std::vector<uint16_t> readFrame(qv::ArchiveHandle& file, const qv::ImageEntry& entry) {
    // The first factor is size_t, so the whole product is worked out in that type. A frame of 3 x
    // 2 pixels takes 12 bytes and gives 6 pixels.
    std::vector<unsigned char> bytes(size_t{entry.width} * entry.height * 2);
    // Reads on from where the file stands, so calls in a row give an image's frames in order.
    qv::archiveRead(file, bytes);
    std::vector<uint16_t> pixels(bytes.size() / 2);
    // The low byte comes first: bytes 0x34, 0x12 make 0x1234.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return pixels;
}

// Opens the archive anew by its file name, and returns false when that fails or at the first PNG
// that cannot be written.
bool exportFrames(const qv::ImageArchive& archive, const std::string& folder) {
    qv::ArchiveHandle file;
    std::string reason;
    if (!qv::archiveOpen(archive.fileName, file, reason)) {
        std::fprintf(stderr, "quorvalen_inspect_archive: %s: %s\n", archive.fileName.c_str(), reason.c_str());
        return false;
    }
    bool written = true;
    for (const qv::ImageEntry& entry : archive.entries) {
        // One seek an image is enough: it skips the record's header, and each readFrame then
        // leaves the file at the next frame.
        qv::archiveSeekTo(file, entry.headerOffset + qv::imageHeaderSize);
        for (uint32_t frame = 0; frame < entry.frameCount && written; ++frame) {
            const std::vector<uint16_t> pixels = readFrame(file, entry);
            const std::string path =
                folder + "/image_" + std::to_string(entry.id) + "_" + std::to_string(frame) + ".png";
            // The last argument is the bytes in a row, two a pixel with no padding between rows.
            written = qv::writePng(path, pixels.data(), static_cast<int>(entry.width), static_cast<int>(entry.height),
                                   static_cast<int>(entry.width * 2));
            if (!written) std::fprintf(stderr, "quorvalen_inspect_archive: cannot write %s\n", path.c_str());
        }
    }
    // A failed write ends the loops through the flag instead of returning, so the file is closed
    // here either way.
    qv::archiveClose(file);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s ARCHIVE [PNG_DIR]\n", argv[0]);
        return 2;
    }
    const qv::ImageArchive archive(argv[1]);
    if (std::string reason; !archive.usable(reason)) {
        std::fprintf(stderr, "quorvalen_inspect_archive: %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    list(archive);
    // Without a folder exportFrames is not called and the listing alone gives exit code 0.
    return argc == 3 && !exportFrames(archive, argv[2]) ? 1 : 0;
}
