/*
 * Turns the asset builder's images into the bytes of one archive: a count, then for each image six
 * 32-bit fields and its frames as RGB565 pixels. An image that cannot be stored throws, and no
 * bytes are returned.
 */
#include "tools/asset_builder/archive_writer.h"

#include <stdexcept>
#include <string>

#include "tools/asset_builder/byte_writer.h"

namespace qv {

std::vector<uint8_t> archiveFileBytes(const std::vector<ArchiveImage>& images) {
    ByteWriter out;
    out.u32(static_cast<uint32_t>(images.size()));
    for (const ArchiveImage& image : images) {
        const std::string name = "image " + std::to_string(image.id);
        // Must come before front(), which is undefined on an empty list.
        if (image.frames.empty()) throw std::invalid_argument(name + " has no frames");
        const Canvas& first = image.frames.front();
        out.u32(image.id);
        out.u32(static_cast<uint32_t>(first.width()));
        out.u32(static_cast<uint32_t>(first.height()));
        out.u32(0);  // hot spot x
        out.u32(0);  // hot spot y
        out.u32(static_cast<uint32_t>(image.frames.size()));
        for (const Canvas& frame : image.frames) {
            // The header holds one size for all frames, so they must agree.
            if (frame.width() != first.width() || frame.height() != first.height())
                throw std::invalid_argument(name + " has frames of different sizes");
            for (uint16_t pixel : frame.toRgb565()) out.u16(pixel);
        }
    }
    return out.bytes();
}

}  // namespace qv
