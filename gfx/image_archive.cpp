#include "gfx/image_archive.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "gfx/archive_file.h"
#include "platform/failure.h"

namespace qv {

ImageArchive imageArchive("quorvalen.egf");

namespace {

bool readU32(ArchiveHandle& file, uint32_t& value) {
    unsigned char bytes[4];
    if (archiveRead(file, bytes) != sizeof bytes) return false;
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool readHeader(ArchiveHandle& file, ImageEntry& entry) {
    uint32_t hotX = 0;
    uint32_t hotY = 0;
    const bool complete = readU32(file, entry.id) && readU32(file, entry.width) && readU32(file, entry.height) &&
                          readU32(file, hotX) && readU32(file, hotY) && readU32(file, entry.frameCount);
    entry.hotX = static_cast<int32_t>(hotX);
    entry.hotY = static_cast<int32_t>(hotY);
    return complete;
}

// Whether frameCount x height x width pixels of 2 bytes fit in room bytes. Divided rather than
// multiplied, so no header can overflow even 64 bits.
bool pixelsFit(const ImageEntry& entry, uint64_t room) {
    const uint64_t area = uint64_t{entry.width} * entry.height;
    return area == 0 || entry.frameCount <= room / 2 / area;
}

// Reads every record header into entries, skipping the pixels.
[[nodiscard]] bool indexRecords(ArchiveHandle& file, uint64_t length, std::vector<ImageEntry>& entries,
                                std::string& reason) {
    uint32_t count = 0;
    if (!readU32(file, count)) return fail(reason, "too short to hold an image count");
    // Every record takes at least its header, so the file's length bounds the count before
    // anything is allocated from it.
    if (length < 4 || count > (length - 4) / imageHeaderSize)
        return fail(reason, "image count " + std::to_string(count) + " cannot fit the file");
    entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        ImageEntry& entry = entries[i];
        entry.headerOffset = archiveTell(file);
        const std::string record = "image record " + std::to_string(i);
        if (!readHeader(file, entry)) return fail(reason, record + " has a truncated header");
        const std::string named = record + " (id " + std::to_string(entry.id) + ")";
        if (entry.frameCount == 0) return fail(reason, named + " has 0 frames");
        const uint64_t pixelsAt = entry.headerOffset + imageHeaderSize;
        if (pixelsAt > length || !pixelsFit(entry, length - pixelsAt))
            return fail(reason, named + " runs past the end of the file");
        archiveSkip(file, uint64_t{entry.frameCount} * entry.height * entry.width * 2);
    }
    return true;
}

}  // namespace

ImageArchive::ImageArchive(const std::string& name) : fileName(name) { load(); }

ImageArchive::~ImageArchive() { releaseSurfaces(); }

ImageArchive& ImageArchive::operator=(ImageArchive&& other) {
    releaseSurfaces();
    fileName = std::move(other.fileName);
    entryCount = other.entryCount;
    entries = std::move(other.entries);
    fault_ = std::move(other.fault_);
    other.entryCount = 0;
    return *this;
}

void ImageArchive::load() {
    ArchiveHandle file;
    if (!archiveOpen(fileName, file, fault_)) return;
    bool indexed = false;
    try {
        indexed = indexRecords(file, archiveLength(file), entries, fault_);
    } catch (const std::bad_alloc&) {
        // Indexing runs before main, where an escaping exception would abort the game.
        fault_ = "holds more images than memory can index";
    }
    archiveClose(file);
    if (!indexed) {
        entries.clear();
        return;
    }
    entryCount = static_cast<uint32_t>(entries.size());
    // Stable, so records with the same id keep their file order and a look-up finds the last.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ImageEntry& a, const ImageEntry& b) { return a.id < b.id; });
}

const ImageEntry* ImageArchive::find(uint32_t id) const {
    // Of several records with one id, the later in the file wins.
    const auto after = std::upper_bound(entries.begin(), entries.end(), id,
                                        [](uint32_t key, const ImageEntry& entry) { return key < entry.id; });
    return after != entries.begin() && std::prev(after)->id == id ? &*std::prev(after) : nullptr;
}

ImageEntry* ImageArchive::find(uint32_t id) { return const_cast<ImageEntry*>(std::as_const(*this).find(id)); }

void ImageArchive::releaseSurfaces() {
    for (ImageEntry& entry : entries) {
        if (!entry.uploaded) continue;
        for (std::unique_ptr<Surface>& surface : entry.frameSurfaces) surface.reset();
        entry.frameSurfaces.clear();
        entry.uploaded = 0;
    }
    entries.clear();
    entryCount = 0;
}

bool ImageArchive::usable(std::string& reason) const {
    if (fault_.empty()) return true;
    reason = fault_;
    return false;
}

bool ImageArchive::holdsAll(std::span<const uint32_t> ids, std::string& reason) const {
    for (uint32_t id : ids)
        if (find(id) == nullptr) return fail(reason, "image " + std::to_string(id) + " missing");
    return true;
}

ImageEntry* findImage(uint32_t id) { return imageArchive.find(id); }

}  // namespace qv
