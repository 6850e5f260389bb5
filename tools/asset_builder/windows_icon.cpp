#include "tools/asset_builder/windows_icon.h"

#include <algorithm>
#include <iterator>

#include "tools/asset_builder/byte_writer.h"

namespace qv {

namespace {

constexpr uint32_t bitmapHeaderSize = 40;
constexpr uint32_t directoryEntrySize = 16;

// Rows of the 1-bit mask that once marked transparency, padded to 32 bits: all clear, as the
// alpha channel says what is seen.
uint32_t maskBytes(int size) { return static_cast<uint32_t>((size + 31) / 32 * 4 * size); }

// One image: a bitmap header whose height counts colour and mask together, the pixels bottom row
// first in blue, green, red, alpha, then the mask.
std::vector<uint8_t> bitmapOf(const GameIcon& icon) {
    ByteWriter image;
    image.u32(bitmapHeaderSize);
    image.u32(static_cast<uint32_t>(icon.size));
    image.u32(static_cast<uint32_t>(2 * icon.size));
    image.u16(1);  // planes
    image.u16(32);  // bits a pixel
    image.u32(0);  // no compression
    image.u32(static_cast<uint32_t>(icon.size * icon.size * 4) + maskBytes(icon.size));
    for (int unused = 0; unused < 4; ++unused) image.u32(0);  // resolution and palette
    std::vector<uint8_t> bytes = image.bytes();
    for (int y = icon.size - 1; y >= 0; --y) {
        for (int x = 0; x < icon.size; ++x) {
            const Color color = icon.picture.at(x, y);
            bytes.insert(bytes.end(), {color.b, color.g, color.r, color.a});
        }
    }
    bytes.resize(bytes.size() + maskBytes(icon.size), 0);
    return bytes;
}

}  // namespace

std::vector<uint8_t> windowsIconBytes(const std::vector<GameIcon>& icons) {
    std::vector<const GameIcon*> chosen;
    for (const GameIcon& icon : icons)
        if (std::find(std::begin(windowsIconSizes), std::end(windowsIconSizes), icon.size) !=
            std::end(windowsIconSizes))
            chosen.push_back(&icon);
    ByteWriter file;
    file.u16(0);  // reserved
    file.u16(1);  // an icon, not a cursor
    file.u16(static_cast<uint16_t>(chosen.size()));
    std::vector<uint8_t> images;
    uint32_t offset = 6 + directoryEntrySize * static_cast<uint32_t>(chosen.size());
    for (const GameIcon* icon : chosen) {
        const std::vector<uint8_t> bitmap = bitmapOf(*icon);
        // Width and height in one byte each, where 0 stands for 256.
        file.u16(static_cast<uint16_t>((icon->size & 0xFF) | (icon->size & 0xFF) << 8));
        file.u16(0);  // no palette, reserved
        file.u16(1);  // planes
        file.u16(32);  // bits a pixel
        file.u32(static_cast<uint32_t>(bitmap.size()));
        file.u32(offset);
        offset += static_cast<uint32_t>(bitmap.size());
        images.insert(images.end(), bitmap.begin(), bitmap.end());
    }
    std::vector<uint8_t> bytes = file.bytes();
    bytes.insert(bytes.end(), images.begin(), images.end());
    return bytes;
}

}  // namespace qv
