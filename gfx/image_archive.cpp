#include "gfx/image_archive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "gfx/archive_file.h"

namespace qv {

ImageArchive imageArchive("quorvalen.egf");

namespace {

// Limits that no real picture reaches; a header beyond them is damage, not an image.
constexpr uint32_t maxSide = 16384;
constexpr uint32_t maxFrames = 4096;

bool readU32(ArchiveHandle file, uint32_t& value) {
    unsigned char bytes[4];
    if (archiveRead(file, bytes, 4) != 4) return false;
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool readHeader(ArchiveHandle file, ImageEntry& entry) {
    uint32_t hotX = 0;
    uint32_t hotY = 0;
    const bool complete = readU32(file, entry.id) && readU32(file, entry.width) &&
                          readU32(file, entry.height) && readU32(file, hotX) &&
                          readU32(file, hotY) && readU32(file, entry.frameCount);
    entry.hotX = static_cast<int32_t>(hotX);
    entry.hotY = static_cast<int32_t>(hotY);
    return complete;
}

// Why a header cannot describe a real image, or empty when it can.
std::string headerFault(const ImageEntry& entry) {
    if (entry.frameCount == 0) return "has 0 frames";
    if (entry.width > maxSide || entry.height > maxSide || entry.frameCount > maxFrames)
        return "has an impossible size";
    return {};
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
    const ArchiveHandle file = archiveOpen(fileName);
    if (file.file == nullptr) {
        fault_ = std::string("cannot open: ") + std::strerror(errno);
        return;
    }
    const uint64_t length = archiveLength(file);
    uint32_t count = 0;
    if (!readU32(file, count)) {
        fault_ = "too short to hold an image count";
    } else if (count > (length - 4) / imageHeaderSize) {
        fault_ = "image count " + std::to_string(count) + " cannot fit the file";
    } else {
        entries.resize(count);
        for (uint32_t i = 0; i < count && fault_.empty(); ++i) {
            ImageEntry& entry = entries[i];
            entry.headerOffset = archiveTell(file);
            const std::string record = "image record " + std::to_string(i);
            if (!readHeader(file, entry)) {
                fault_ = record + " has a truncated header";
                break;
            }
            if (const std::string fault = headerFault(entry); !fault.empty()) {
                fault_ = record + " (id " + std::to_string(entry.id) + ") " + fault;
                break;
            }
            const uint64_t pixelBytes = uint64_t{entry.frameCount} * entry.height * entry.width * 2;
            if (entry.headerOffset + imageHeaderSize + pixelBytes > length) {
                fault_ = record + " (id " + std::to_string(entry.id) + ") runs past the end of the file";
                break;
            }
            archiveSkip(file, pixelBytes);
        }
    }
    archiveClose(file);
    if (!fault_.empty()) {
        entries.clear();
        return;
    }
    entryCount = count;
    std::sort(entries.begin(), entries.end(),
              [](const ImageEntry& a, const ImageEntry& b) { return a.id < b.id; });
}

ImageEntry* ImageArchive::find(uint32_t id) {
    const auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                     [](const ImageEntry& entry, uint32_t key) { return entry.id < key; });
    return it != entries.end() && it->id == id ? &*it : nullptr;
}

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

ImageEntry* findImage(uint32_t id) { return imageArchive.find(id); }

const std::vector<uint32_t>& requiredImageIds() {
    static const std::vector<uint32_t> ids = [] {
        std::vector<uint32_t> all = {100, 101, 102, 103, 104, 105, 106, 107, 108,
                                     200, 201, 300, 301, 302, 303, 400, 401};
        for (uint32_t id = 1; id <= 11; ++id) all.push_back(id);
        for (uint32_t id = 1000; id <= 1009; ++id) all.push_back(id);
        std::sort(all.begin(), all.end());
        return all;
    }();
    return ids;
}

std::string checkImageArchive() {
    if (!imageArchive.usable()) return imageArchive.fault();
    for (uint32_t id : requiredImageIds()) {
        if (findImage(id) == nullptr) return "image " + std::to_string(id) + " missing";
    }
    return {};
}

}  // namespace qv
