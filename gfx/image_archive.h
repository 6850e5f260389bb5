#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace qv {

// One image of the archive: its header fields, where its record starts, and its frame surfaces
// once it has been drawn for the first time.
struct ImageEntry {
    uint32_t id = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    uint32_t frameCount = 0;
    uint64_t headerOffset = 0;  // file position of the record's id field
    uint32_t uploaded = 0;  // 1 once the frames are on surfaces
    std::vector<std::unique_ptr<Surface>> frameSurfaces;  // one per frame once uploaded
};

// Bytes of a record header: id, width, height, hotX, hotY, frameCount, 4 bytes each.
inline constexpr uint64_t imageHeaderSize = 24;

// The index of an image archive file: a little-endian image count followed by image records.
// Loading reads the headers only and seeks over the pixels; every header is checked against the
// file's real length, and an archive that does not hold together is marked unusable. Only a
// regular file is read: a pipe, a device or a folder is refused without waiting on it.
class ImageArchive {
public:
    ImageArchive() = default;
    explicit ImageArchive(const std::string& fileName);
    virtual ~ImageArchive();
    ImageArchive(ImageArchive&&) = default;
    ImageArchive& operator=(ImageArchive&&);

    // The entry with that id (the later record when several share it), or nullptr. Never touches
    // the file.
    ImageEntry* find(uint32_t id);
    const ImageEntry* find(uint32_t id) const;
    // Whether the archive loaded; when not, reason says why, e.g. "is a directory, not a regular file".
    [[nodiscard]] bool usable(std::string& reason) const;
    // Whether it holds an image of every one of these ids; when not, reason names the first one
    // missing, e.g. "image 302 missing".
    [[nodiscard]] bool holdsAll(std::span<const uint32_t> ids, std::string& reason) const;

    std::string fileName;
    uint32_t entryCount = 0;
    std::vector<ImageEntry> entries;  // sorted by id

private:
    void load();
    void releaseSurfaces();
    std::string fault_;
};

// The game's archive, "quorvalen.egf" from the current directory, indexed before main runs.
extern ImageArchive imageArchive;

// Look-up in imageArchive by id; nullptr when absent.
ImageEntry* findImage(uint32_t id);

}  // namespace qv
