#pragma once
#include <cstdint>
#include <vector>

#include "tools/asset_builder/canvas.h"

namespace qv {

// One picture for the archive: its id and its animation frames, all of one size. The hot spot is
// always the top-left corner.
struct ArchiveImage {
    uint32_t id = 0;
    std::vector<Canvas> frames;
};

// The archive file's bytes: the image count, then each image's header and RGB565 pixels, in the
// given order. Throws std::invalid_argument for an image without frames or with frames of
// different sizes.
std::vector<uint8_t> archiveFileBytes(const std::vector<ArchiveImage>& images);

}  // namespace qv
