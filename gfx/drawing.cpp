#include "gfx/drawing.h"

#include <algorithm>
#include <charconv>

#include "gfx/archive_file.h"
#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/devices.h"

namespace qv {

namespace {

uint32_t animationTicks = 0;

// Positions wrap like the 32-bit integers they are; done in unsigned arithmetic to stay defined.
int32_t offsetBy(int32_t position, int64_t distance) {
    return static_cast<int32_t>(static_cast<uint32_t>(position) + static_cast<uint32_t>(distance));
}

// The entry ready to draw: looked up, uploaded on first use. nullptr for an id the archive lacks.
ImageEntry* preparedImage(uint32_t id) {
    ImageEntry* entry = findImage(id);
    if (entry != nullptr && !entry->uploaded) uploadImage(id);
    return entry;
}

// The animation frame for this moment: one step per full second of the animation time.
const Surface* currentFrame(const ImageEntry& entry) {
    if (entry.frameSurfaces.empty()) return nullptr;
    const uint32_t frame = (animationTicks / 1000) % entry.frameCount;
    return entry.frameSurfaces[frame].get();
}

void readFrame(ArchiveHandle& file, const ImageEntry& entry, Surface* surface) {
    const uint32_t rowBytes = entry.width * 2;
    if (surface == nullptr) {
        archiveSkip(file, uint64_t{rowBytes} * entry.height);
        return;
    }
    auto* row = reinterpret_cast<unsigned char*>(surface->pixels());
    // The archive's little-endian words are the surface's RGB565 pixels as they lie in memory.
    for (uint32_t r = 0; r < entry.height; ++r, row += surface->pitch()) archiveRead(file, {row, rowBytes});
}

}  // namespace

void setAnimationTime(uint32_t ticks) { animationTicks = ticks; }

void uploadImage(uint32_t id) {
    ImageEntry* entry = findImage(id);
    if (entry == nullptr || entry->uploaded) return;
    ArchiveHandle file = archiveOpen(imageArchive.fileName);
    archiveSeekTo(file, entry->headerOffset);
    archiveSkip(file, imageHeaderSize);
    // Marked first so a failed read is never retried: the image then shows whatever arrived.
    entry->uploaded = 1;
    entry->frameSurfaces.clear();
    // An image of no pixels shows nothing in any frame, however many it claims: it gets no surfaces.
    const bool hasPixels = entry->width != 0 && entry->height != 0;
    for (uint32_t f = 0; hasPixels && f < entry->frameCount; ++f)
        entry->frameSurfaces.push_back(
            Surface::create(static_cast<int>(entry->width), static_cast<int>(entry->height)));
    for (const std::unique_ptr<Surface>& surface : entry->frameSurfaces) {
        readFrame(file, *entry, surface.get());
        if (surface) surface->enableColorKey();
    }
    archiveClose(file);
}

void drawImage(uint32_t id, Surface* target, int32_t x, int32_t y) {
    const ImageEntry* entry = preparedImage(id);
    if (entry == nullptr) return;
    const Surface* frame = currentFrame(*entry);
    if (frame != nullptr)
        frame->blitTo(*target, offsetBy(x, -int64_t{entry->hotX}), offsetBy(y, -int64_t{entry->hotY}));
}

void drawImagePart(uint32_t id, Surface* target, int32_t x, int32_t y, uint32_t left, uint32_t top, uint32_t right,
                   uint32_t bottom, uint32_t /*effects*/) {
    const ImageEntry* entry = preparedImage(id);
    if (entry == nullptr) return;
    right = std::min(right, entry->width);
    bottom = std::min(bottom, entry->height);
    const Surface* frame = currentFrame(*entry);
    // An empty or inverted source rectangle draws nothing.
    if (frame == nullptr || right <= left || bottom <= top) return;
    const Rect source{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                      static_cast<int32_t>(bottom)};
    frame->blitTo(*target, offsetBy(x, int64_t{left} - entry->hotX), offsetBy(y, int64_t{top} - entry->hotY), &source);
}

void drawNumber(uint32_t value, Surface* target, int32_t x, int32_t y) {
    char text[10];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    for (const char* c = text; c != end; ++c) {
        const uint32_t id = digitImage(*c);
        drawImage(id, target, x, y);
        if (const ImageEntry* digit = findImage(id)) x = offsetBy(x, int64_t{digit->width} + 1);
    }
}

void clearFrame() { backBuffer->clear(); }

void presentFrame() { presentBackBuffer(); }

}  // namespace qv
