// Any bytes as "quorvalen.egf": indexing must accept or reject them, never crash, hang or read out
// of bounds; an archive it accepts is checked as at start-up and every image in it is drawn.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz/memory_file.h"
#include "gfx/drawing.h"
#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/surface.h"

namespace {

// Every way the game draws an image, at a few places around and across the screen's edges.
void drawEverywhere(const qv::ImageEntry& entry, qv::Surface& screen) {
    const int32_t places[][2] = {{0, 0}, {400, 300}, {-5, 595}, {795, -3}, {INT32_MIN, INT32_MAX}};
    for (uint32_t second = 0; second < 3; ++second) {
        qv::setAnimationTime(second * 1000);
        for (const auto& [x, y] : places) {
            qv::drawImage(entry.id, &screen, x, y);
            qv::drawImagePart(entry.id, &screen, x, y, 0, 0, entry.width / 2 + 1, 100, 0);
            qv::drawImagePart(entry.id, &screen, x, y, 1, 1, UINT32_MAX, UINT32_MAX, 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const qv::fuzz::MemoryFile file;
    static const std::unique_ptr<qv::Surface> screen = qv::Surface::create(800, 600);
    if (!file.hold({data, size}) || !screen) return 0;

    qv::imageArchive = qv::ImageArchive(file.path());
    std::string reason;
    if (!qv::imageArchive.usable(reason)) {
        if (qv::imageArchive.entryCount != 0 || reason.empty()) __builtin_trap();
        return 0;
    }
    for (const qv::ImageEntry& entry : qv::imageArchive.entries) {
        // Every indexed record lies inside the file, and its id finds a record of that id.
        const uint64_t end =
            entry.headerOffset + qv::imageHeaderSize + uint64_t{entry.frameCount} * entry.width * entry.height * 2;
        if (end > size || entry.frameCount == 0) __builtin_trap();
        const qv::ImageEntry* found = qv::findImage(entry.id);
        if (found == nullptr || found->id != entry.id) __builtin_trap();
    }
    // The start-up check passes exactly when every image the game draws is there, and otherwise
    // names one that is not.
    bool complete = true;
    for (uint32_t id : qv::gameImages) complete = complete && qv::findImage(id) != nullptr;
    if (qv::imageArchive.holdsAll(qv::gameImages, reason) != complete) __builtin_trap();
    if (!complete && reason.find(" missing") == std::string::npos) __builtin_trap();

    for (const qv::ImageEntry& entry : qv::imageArchive.entries) drawEverywhere(entry, *screen);
    uint32_t value = 0;
    std::memcpy(&value, data, std::min<size_t>(size, sizeof value));
    for (uint32_t number : {0u, UINT32_MAX, value}) qv::drawNumber(number, screen.get(), 10, 10);
    qv::imageArchive = qv::ImageArchive();  // releases every uploaded surface
    return 0;
}
