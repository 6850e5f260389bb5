// Any bytes as "quorvalen.egf": loading must reject or index them, never crash or read out of bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "gfx/image_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quorvalen-archive-fuzz-" + std::to_string(getpid()) + ".egf";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    qv::ImageArchive archive(path);
    if (archive.usable()) {
        // Every indexed record lies inside the file.
        for (const qv::ImageEntry& entry : archive.entries) {
            const uint64_t end = entry.headerOffset + qv::imageHeaderSize +
                                 uint64_t{entry.frameCount} * entry.width * entry.height * 2;
            if (end > size || entry.frameCount == 0) __builtin_trap();
            if (archive.find(entry.id) == nullptr) __builtin_trap();
        }
    } else if (archive.entryCount != 0 || archive.fault().empty()) {
        __builtin_trap();
    }
    return 0;
}
