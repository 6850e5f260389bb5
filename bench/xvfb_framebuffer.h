#pragma once
// An Xvfb screen's pixels as the server draws them: the framebuffer file it keeps with -fbdir, mapped
// into memory. Reading it asks the X server nothing, so a timer watching it neither waits on the
// server nor slows it down.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace qv::bench {

struct XvfbFramebuffer {
    const unsigned char* pixels = nullptr;
    size_t bytesPerLine = 0;
    size_t height = 0;
    const unsigned char* row(size_t y) const { return pixels + y * bytesPerLine; }
};

namespace detail {
// The fields of an XWD file's header, big-endian 32-bit words, that locate its pixels.
inline uint32_t headerWord(const unsigned char* file, int index) {
    const unsigned char* at = file + index * 4;
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}
}  // namespace detail

// Maps the framebuffer file (an XWD image); its pixels follow the header and the colour map (12
// bytes an entry).
inline bool mapXvfbFramebuffer(const char* path, XvfbFramebuffer& screen) {
    const int fd = open(path, O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) return false;
    const auto* file = static_cast<const unsigned char*>(mmap(nullptr, info.st_size, PROT_READ, MAP_SHARED, fd, 0));
    close(fd);
    if (file == MAP_FAILED || info.st_size < 100) return false;
    constexpr int headerSize = 0, height = 5, bytesPerLine = 12, colourCount = 19;
    screen.pixels = file + detail::headerWord(file, headerSize) + detail::headerWord(file, colourCount) * 12;
    screen.bytesPerLine = detail::headerWord(file, bytesPerLine);
    screen.height = detail::headerWord(file, height);
    return screen.pixels + screen.bytesPerLine * screen.height <= file + info.st_size;
}

}  // namespace qv::bench
